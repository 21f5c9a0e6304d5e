// The scans with SSE2, 16 bytes a vector, four vectors a group.

#include "scan-sse2.h"

#ifdef VELMORA_SSE2

#include <immintrin.h>

#include <algorithm>

#include "scan-plain.h"

namespace {

__m128i carica(const unsigned char* q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

/// All ones in each lane of `q[0, 16)` that holds a "\n" that counts.
__m128i contatisse2(const unsigned char* q) {
  const __m128i nl = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  __m128i prima = carica(q - 1);
  __m128i vuota =
      _mm_or_si128(_mm_cmpeq_epi8(prima, nl),
                   _mm_and_si128(_mm_cmpeq_epi8(prima, cr), _mm_cmpeq_epi8(carica(q - 2), nl)));
  return _mm_andnot_si128(vuota, _mm_cmpeq_epi8(carica(q), nl));
}

}  // namespace

std::uint64_t contafinerighesse2(const unsigned char* p, std::size_t n) {
  std::uint64_t conto = 0;
  std::size_t i = 0;
  while (n - i >= 64) {
    // Each lane gains at most 4 a group: 63 groups before it is summed.
    std::size_t tappa = i + 64 * std::min<std::size_t>((n - i) / 64, 63);
    __m128i somma = _mm_setzero_si128();
    for (; i < tappa; i += 64) {
      for (int k = 0; k < 64; k += 16) somma = _mm_sub_epi8(somma, contatisse2(p + i + k));
    }
    __m128i parziali = _mm_sad_epu8(somma, _mm_setzero_si128());
    // Each half holds a sum below 2^16: its low 32 bits are all of it, and
    // this works on 32-bit x86 too.
    conto += static_cast<std::uint32_t>(_mm_cvtsi128_si32(parziali)) +
             static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(parziali, 8)));
  }
  return conto + contafinerighesemplice(p + i, n - i);
}

namespace {

/// Bit k set for each lane k of the four vectors of a group that is all ones.
std::uint64_t maschera(__m128i a, __m128i b, __m128i c, __m128i d) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a))) |
         static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(b))) << 16 |
         static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(c))) << 32 |
         static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(d))) << 48;
}

/// All ones in each lane of `q[0, 16)` that holds a byte of a line end;
/// `q[16]` must be readable.
__m128i finisse2(const unsigned char* q) {
  const __m128i nl = _mm_set1_epi8('\n');
  __m128i v = carica(q);
  return _mm_or_si128(_mm_cmpeq_epi8(v, nl), _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                           _mm_cmpeq_epi8(carica(q + 1), nl)));
}

/// The bytes of the 64 at `q` that differ from the two bytes of each 16-bit
/// lane of `coppia`, repeated: an OR of the differences, 0 when they agree.
__m128i differenzasse2(const unsigned char* q, __m128i coppia) {
  return _mm_or_si128(
      _mm_or_si128(_mm_xor_si128(carica(q), coppia), _mm_xor_si128(carica(q + 16), coppia)),
      _mm_or_si128(_mm_xor_si128(carica(q + 32), coppia), _mm_xor_si128(carica(q + 48), coppia)));
}

bool nullasse2(__m128i d) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) == 0xFFFF;
}

/// True when the 64 bytes at `q` repeat the pair that `coppia` holds.
bool ripetesse2(const unsigned char* q, __m128i coppia) {
  return nullasse2(differenzasse2(q, coppia));
}

/// The same for the 256 bytes at `q`, with one test: a long run of blank
/// lines or of spaces is crossed at the speed of the loads.
bool ripete4sse2(const unsigned char* q, __m128i coppia) {
  __m128i d = _mm_or_si128(_mm_or_si128(differenzasse2(q, coppia), differenzasse2(q + 64, coppia)),
                           _mm_or_si128(differenzasse2(q + 128, coppia),
                                        differenzasse2(q + 192, coppia)));
  return nullasse2(d);
}

}  // namespace

std::size_t saltafinerighesse2(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (n - i >= 64) {
    // A run of blank lines, "\n" or "\r\n", repeats its first two bytes.
    std::uint16_t corsa = coppiafinerighe(p + i);
    const __m128i coppia = _mm_set1_epi16(static_cast<short>(corsa));
    if (corsa != 0 && ripetesse2(p + i, coppia)) {
      std::size_t j = i + 64;
      while (n - j >= 256 && ripete4sse2(p + j, coppia)) j += 256;
      while (n - j >= 64 && ripetesse2(p + j, coppia)) j += 64;
      if (crsolo(p, j, n)) return j - 1;
      i = j;
      continue;
    }
    if (n - i == 64) break;  // the test of each byte needs the byte after the group
    __m128i a = finisse2(p + i), b = finisse2(p + i + 16);
    __m128i c = finisse2(p + i + 32), d = finisse2(p + i + 48);
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d))) != 0xFFFF)
      return i + static_cast<std::size_t>(__builtin_ctzll(~maschera(a, b, c, d)));
    i += 64;
  }
  return i + saltafinerighesemplice(p + i, n - i);
}

namespace {

/// All ones in each lane of `q[0, 16)` that holds white space (with
/// `kCapo`, other than "\n").
template <bool kCapo>
__m128i bianchisse2(const unsigned char* q) {
  __m128i v = carica(q);
  // \t to \r, moved to the bottom of the signed range (\t to -128), are
  // the bytes below -123 there.
  __m128i controllo =
      _mm_cmpgt_epi8(_mm_set1_epi8(-123), _mm_add_epi8(v, _mm_set1_epi8(128 - '\t')));
  __m128i bianchi = _mm_or_si128(controllo, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
  return kCapo ? _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), bianchi) : bianchi;
}

template <bool kCapo>
std::size_t saltasse2(const unsigned char* p, std::size_t n) {
  const __m128i spazi = _mm_set1_epi8(' ');
  std::size_t i = 0;
  while (n - i >= 64) {
    // Across a run of spaces, the usual white space, four groups at a time.
    while (n - i >= 256 && ripete4sse2(p + i, spazi)) i += 256;
    if (n - i < 64) break;
    __m128i a = bianchisse2<kCapo>(p + i), b = bianchisse2<kCapo>(p + i + 16);
    __m128i c = bianchisse2<kCapo>(p + i + 32), d = bianchisse2<kCapo>(p + i + 48);
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d))) != 0xFFFF)
      return i + static_cast<std::size_t>(__builtin_ctzll(~maschera(a, b, c, d)));
    i += 64;
  }
  return i + saltasemplice<kCapo>(p + i, n - i);
}

}  // namespace

std::size_t saltaspazisse2(const unsigned char* p, std::size_t n) { return saltasse2<false>(p, n); }

std::size_t saltaspazifinoacaposse2(const unsigned char* p, std::size_t n) {
  return saltasse2<true>(p, n);
}

#endif  // VELMORA_SSE2
