// The scans with NEON, 16 bytes a vector, four vectors a group.

#include "scan-neon.h"

#ifdef VELMORA_NEON

#include <arm_neon.h>

#include <algorithm>

#include "scan-plain.h"

namespace {

uint8x16_t contatineon(const unsigned char* q) {
  const uint8x16_t nl = vdupq_n_u8('\n');
  uint8x16_t prima = vld1q_u8(q - 1);
  uint8x16_t vuota = vorrq_u8(vceqq_u8(prima, nl), vandq_u8(vceqq_u8(prima, vdupq_n_u8('\r')),
                                                            vceqq_u8(vld1q_u8(q - 2), nl)));
  return vbicq_u8(vceqq_u8(vld1q_u8(q), nl), vuota);
}

}  // namespace

std::uint64_t contafinerigheneon(const unsigned char* p, std::size_t n) {
  std::uint64_t conto = 0;
  std::size_t i = 0;
  while (n - i >= 64) {
    // Each lane gains at most 4 a group: 63 groups, whose sum fits 16 bits.
    std::size_t tappa = i + 64 * std::min<std::size_t>((n - i) / 64, 63);
    uint8x16_t somma = vdupq_n_u8(0);
    for (; i < tappa; i += 64) {
      for (int k = 0; k < 64; k += 16) somma = vsubq_u8(somma, contatineon(p + i + k));
    }
    conto += vaddlvq_u8(somma);
  }
  return conto + contafinerighesemplice(p + i, n - i);
}

namespace {

/// Where the first lane of the four vectors of a group that is not all ones
/// lies, when there is one: each vector narrowed to four bits a lane.
std::size_t primozero(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d) {
  const uint8x16_t gruppo[] = {a, b, c, d};
  for (int k = 0; k < 4; ++k) {
    std::uint64_t quartetti =
        vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(gruppo[k]), 4)), 0);
    if (~quartetti != 0) return 16 * k + static_cast<std::size_t>(__builtin_ctzll(~quartetti)) / 4;
  }
  return 64;
}

uint8x16_t finineon(const unsigned char* q) {
  const uint8x16_t nl = vdupq_n_u8('\n');
  uint8x16_t v = vld1q_u8(q);
  return vorrq_u8(vceqq_u8(v, nl),
                  vandq_u8(vceqq_u8(v, vdupq_n_u8('\r')), vceqq_u8(vld1q_u8(q + 1), nl)));
}

/// The two bytes of `corsa` (the first in its low byte) repeated across a
/// vector, lane by lane whatever the byte order.
uint8x16_t coppianeon(std::uint16_t corsa) {
  return vzip1q_u8(vdupq_n_u8(static_cast<std::uint8_t>(corsa & 0xFF)),
                   vdupq_n_u8(static_cast<std::uint8_t>(corsa >> 8)));
}

/// The bytes of the 64 at `q` that differ from `coppia`: an OR of the
/// differences, 0 when they agree.
uint8x16_t differenzaneon(const unsigned char* q, uint8x16_t coppia) {
  return vorrq_u8(vorrq_u8(veorq_u8(vld1q_u8(q), coppia), veorq_u8(vld1q_u8(q + 16), coppia)),
                  vorrq_u8(veorq_u8(vld1q_u8(q + 32), coppia), veorq_u8(vld1q_u8(q + 48), coppia)));
}

/// True when the 64 bytes at `q` repeat the pair that `coppia` holds.
bool ripeteneon(const unsigned char* q, uint8x16_t coppia) {
  return vmaxvq_u8(differenzaneon(q, coppia)) == 0;
}

/// The same for the 256 bytes at `q`, with one test: a long run of blank
/// lines or of spaces is crossed at the speed of the loads.
bool ripete4neon(const unsigned char* q, uint8x16_t coppia) {
  uint8x16_t d =
      vorrq_u8(vorrq_u8(differenzaneon(q, coppia), differenzaneon(q + 64, coppia)),
               vorrq_u8(differenzaneon(q + 128, coppia), differenzaneon(q + 192, coppia)));
  return vmaxvq_u8(d) == 0;
}

}  // namespace

std::size_t saltafinerigheneon(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (n - i >= 64) {
    // A run of blank lines, "\n" or "\r\n", repeats its first two bytes.
    std::uint16_t corsa = coppiafinerighe(p + i);
    const uint8x16_t coppia = coppianeon(corsa);
    if (corsa != 0 && ripeteneon(p + i, coppia)) {
      std::size_t j = i + 64;
      while (n - j >= 256 && ripete4neon(p + j, coppia)) j += 256;
      while (n - j >= 64 && ripeteneon(p + j, coppia)) j += 64;
      if (crsolo(p, j, n)) return j - 1;
      i = j;
      continue;
    }
    if (n - i == 64) break;  // the test of each byte needs the byte after the group
    uint8x16_t a = finineon(p + i), b = finineon(p + i + 16);
    uint8x16_t c = finineon(p + i + 32), d = finineon(p + i + 48);
    if (vminvq_u8(vandq_u8(vandq_u8(a, b), vandq_u8(c, d))) != 0xFF)
      return i + primozero(a, b, c, d);
    i += 64;
  }
  return i + saltafinerighesemplice(p + i, n - i);
}

namespace {

template <bool kCapo>
uint8x16_t bianchineon(const unsigned char* q) {
  uint8x16_t v = vld1q_u8(q);
  // \t to \r are the bytes whose distance from \t is at most 4, unsigned.
  uint8x16_t bianchi = vorrq_u8(vceqq_u8(v, vdupq_n_u8(' ')),
                                vcleq_u8(vsubq_u8(v, vdupq_n_u8('\t')), vdupq_n_u8(4)));
  return kCapo ? vbicq_u8(bianchi, vceqq_u8(v, vdupq_n_u8('\n'))) : bianchi;
}

template <bool kCapo>
std::size_t saltaneon(const unsigned char* p, std::size_t n) {
  const uint8x16_t spazi = vdupq_n_u8(' ');
  std::size_t i = 0;
  while (n - i >= 64) {
    // Across a run of spaces, the usual white space, four groups at a time.
    while (n - i >= 256 && ripete4neon(p + i, spazi)) i += 256;
    if (n - i < 64) break;
    uint8x16_t a = bianchineon<kCapo>(p + i), b = bianchineon<kCapo>(p + i + 16);
    uint8x16_t c = bianchineon<kCapo>(p + i + 32), d = bianchineon<kCapo>(p + i + 48);
    if (vminvq_u8(vandq_u8(vandq_u8(a, b), vandq_u8(c, d))) != 0xFF)
      return i + primozero(a, b, c, d);
    i += 64;
  }
  return i + saltasemplice<kCapo>(p + i, n - i);
}

}  // namespace

std::size_t saltaspazineon(const unsigned char* p, std::size_t n) { return saltaneon<false>(p, n); }

std::size_t saltaspazifinoacaponeon(const unsigned char* p, std::size_t n) {
  return saltaneon<true>(p, n);
}

#endif  // VELMORA_NEON
