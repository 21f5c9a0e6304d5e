#include "conta.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#define VELMORA_SSE2 1
#if defined(__GNUC__) && defined(__x86_64__)
#define VELMORA_AVX2 1
#define VELMORA_PERAVX2 __attribute__((target("avx2")))
#endif
#endif
#if defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define VELMORA_NEON 1
#endif

namespace {

// ---- the rules, a byte at a time: the reference ----

/// True for a "\n" at `p[0]` that counts: neither right after a "\n" nor
/// the end of a "\r\n" right after one, both of which close an empty line.
bool contafinerigheuno(const unsigned char* p) {
  return p[0] == '\n' && p[-1] != '\n' && !(p[-1] == '\r' && p[-2] == '\n');
}

std::uint64_t contasemplice(const unsigned char* p, std::size_t n) {
  std::uint64_t conto = 0;
  for (std::size_t i = 0; i < n; ++i) conto += contafinerigheuno(p + i);
  return conto;
}

std::size_t saltafinisemplice(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && (p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] == '\n')))) ++i;
  return i;
}

/// True for white space that a skip crosses: with `kCapo`, a "\n" stops it.
template <bool kCapo>
bool attraversa(unsigned char c) {
  return spazio(c) && !(kCapo && c == '\n');
}

template <bool kCapo>
std::size_t saltasemplice(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && attraversa<kCapo>(p[i])) ++i;
  return i;
}

// ---- the same rules on vectors ----
//
// Each vector path works on whole groups of 64 bytes, and only the bytes
// after the last whole group go through the plain loop: a skip finds the
// byte it stops at inside its group on its own, so that any slip of a path
// shows in its answer.  Every lane of a vector answers for one byte at
// once, with no branch on the data but one test a group: the layout of a
// file never makes a path slower.
//
// A "\n" counts unless the line end before it ends right before it: a "\n"
// there, or a "\r" with a "\n" before it.  Loading the block again one and
// two bytes back gives each lane its byte's two predecessors.  A byte is
// part of a line end when it is a "\n" or a "\r" with a "\n" next: loading
// one byte on gives each lane its successor.

#ifdef VELMORA_SSE2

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

std::uint64_t contasse2(const unsigned char* p, std::size_t n) {
  std::uint64_t conto = 0;
  std::size_t i = 0;
  while (n - i >= 64) {
    // Each lane gains at most 4 a group: 63 groups before it is summed.
    std::size_t fine = i + 64 * std::min<std::size_t>((n - i) / 64, 63);
    __m128i somma = _mm_setzero_si128();
    for (; i < fine; i += 64) {
      for (int k = 0; k < 64; k += 16) somma = _mm_sub_epi8(somma, contatisse2(p + i + k));
    }
    __m128i parziali = _mm_sad_epu8(somma, _mm_setzero_si128());
    // Each half holds a sum below 2^16: its low 32 bits are all of it, and
    // this works on 32-bit x86 too.
    conto += static_cast<std::uint32_t>(_mm_cvtsi128_si32(parziali)) +
             static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(parziali, 8)));
  }
  return conto + contasemplice(p + i, n - i);
}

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

/// True when the 64 bytes at `q` are all "\n", as in the usual run of
/// blank lines: then the rest of the rule need not be looked at.
bool solonlsse2(const unsigned char* q) {
  const __m128i nl = _mm_set1_epi8('\n');
  __m128i t = _mm_and_si128(
      _mm_and_si128(_mm_cmpeq_epi8(carica(q), nl), _mm_cmpeq_epi8(carica(q + 16), nl)),
      _mm_and_si128(_mm_cmpeq_epi8(carica(q + 32), nl), _mm_cmpeq_epi8(carica(q + 48), nl)));
  return _mm_movemask_epi8(t) == 0xFFFF;
}

std::size_t saltafinisse2(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 64 < n; i += 64) {  // the byte after the group is there
    if (solonlsse2(p + i)) continue;
    __m128i a = finisse2(p + i), b = finisse2(p + i + 16);
    __m128i c = finisse2(p + i + 32), d = finisse2(p + i + 48);
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d))) != 0xFFFF)
      return i + static_cast<std::size_t>(__builtin_ctzll(~maschera(a, b, c, d)));
  }
  return i + saltafinisemplice(p + i, n - i);
}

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
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    __m128i a = bianchisse2<kCapo>(p + i), b = bianchisse2<kCapo>(p + i + 16);
    __m128i c = bianchisse2<kCapo>(p + i + 32), d = bianchisse2<kCapo>(p + i + 48);
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d))) != 0xFFFF)
      return i + static_cast<std::size_t>(__builtin_ctzll(~maschera(a, b, c, d)));
  }
  return i + saltasemplice<kCapo>(p + i, n - i);
}

#endif  // VELMORA_SSE2

#ifdef VELMORA_AVX2

VELMORA_PERAVX2 __m256i carica32(const unsigned char* q) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
}

VELMORA_PERAVX2 __m256i contatiavx2(const unsigned char* q) {
  const __m256i nl = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  __m256i prima = carica32(q - 1);
  __m256i vuota = _mm256_or_si256(
      _mm256_cmpeq_epi8(prima, nl),
      _mm256_and_si256(_mm256_cmpeq_epi8(prima, cr), _mm256_cmpeq_epi8(carica32(q - 2), nl)));
  return _mm256_andnot_si256(vuota, _mm256_cmpeq_epi8(carica32(q), nl));
}

VELMORA_PERAVX2 std::uint64_t contaavx2(const unsigned char* p, std::size_t n) {
  std::uint64_t conto = 0;
  std::size_t i = 0;
  while (n - i >= 64) {
    // Two sums, each of whose lanes gains at most 1 a group: 255 groups.
    std::size_t fine = i + 64 * std::min<std::size_t>((n - i) / 64, 255);
    __m256i uno = _mm256_setzero_si256();
    __m256i due = _mm256_setzero_si256();
    for (; i < fine; i += 64) {
      uno = _mm256_sub_epi8(uno, contatiavx2(p + i));
      due = _mm256_sub_epi8(due, contatiavx2(p + i + 32));
    }
    __m256i parziali = _mm256_add_epi64(_mm256_sad_epu8(uno, _mm256_setzero_si256()),
                                        _mm256_sad_epu8(due, _mm256_setzero_si256()));
    __m128i meta =
        _mm_add_epi64(_mm256_castsi256_si128(parziali), _mm256_extracti128_si256(parziali, 1));
    conto += static_cast<std::uint64_t>(_mm_cvtsi128_si64(meta)) +
             static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(meta, meta)));
  }
  return conto + contasemplice(p + i, n - i);
}

VELMORA_PERAVX2 std::uint64_t maschera32(__m256i a, __m256i b) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(a))) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(b))) << 32;
}

VELMORA_PERAVX2 __m256i finiavx2(const unsigned char* q) {
  const __m256i nl = _mm256_set1_epi8('\n');
  __m256i v = carica32(q);
  return _mm256_or_si256(_mm256_cmpeq_epi8(v, nl),
                         _mm256_and_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r')),
                                          _mm256_cmpeq_epi8(carica32(q + 1), nl)));
}

VELMORA_PERAVX2 bool solonlavx2(const unsigned char* q) {
  const __m256i nl = _mm256_set1_epi8('\n');
  return _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(carica32(q), nl),
                                               _mm256_cmpeq_epi8(carica32(q + 32), nl))) == -1;
}

/// True when the 128 bytes at `q` are all `c`, with one test: across the
/// usual long run of one byte (blank lines, spaces) two groups are crossed
/// at once, and the rest of the rule need not be looked at.
VELMORA_PERAVX2 bool soloavx2(const unsigned char* q, char c) {
  const __m256i b = _mm256_set1_epi8(c);
  __m256i t = _mm256_and_si256(
      _mm256_and_si256(_mm256_cmpeq_epi8(carica32(q), b), _mm256_cmpeq_epi8(carica32(q + 32), b)),
      _mm256_and_si256(_mm256_cmpeq_epi8(carica32(q + 64), b),
                       _mm256_cmpeq_epi8(carica32(q + 96), b)));
  return _mm256_movemask_epi8(t) == -1;
}

VELMORA_PERAVX2 std::size_t saltafiniavx2(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 64 < n; i += 64) {
    // Two groups at once when they are "\n" alone.
    if (i + 128 < n && soloavx2(p + i, '\n')) {
      i += 64;
      continue;
    }
    if (solonlavx2(p + i)) continue;
    __m256i a = finiavx2(p + i), b = finiavx2(p + i + 32);
    if (_mm256_movemask_epi8(_mm256_and_si256(a, b)) != -1)
      return i + static_cast<std::size_t>(__builtin_ctzll(~maschera32(a, b)));
  }
  return i + saltafinisemplice(p + i, n - i);
}

/// White space found by looking each byte up by its low four bits: the
/// table holds the one white space byte of each such value (space for 0,
/// \t to \r for 9 to 13; with `kCapo`, none for 10, "\n") and 0xFF for the
/// rest, and the lookup gives 0 for bytes from 0x80, so a byte is white
/// space when it looks itself up.
template <bool kCapo>
VELMORA_PERAVX2 __m256i bianchiavx2(const unsigned char* q) {
  const char nl = kCapo ? -1 : '\n';
  const __m256i tavola =
      _mm256_setr_epi8(' ', -1, -1, -1, -1, -1, -1, -1, -1, '\t', nl, '\v', '\f', '\r', -1, -1,
                       ' ', -1, -1, -1, -1, -1, -1, -1, -1, '\t', nl, '\v', '\f', '\r', -1, -1);
  __m256i v = carica32(q);
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(tavola, v), v);
}

template <bool kCapo>
VELMORA_PERAVX2 std::size_t saltaavx2(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    // Two groups at once when they are spaces alone.
    if (i + 128 <= n && soloavx2(p + i, ' ')) {
      i += 64;
      continue;
    }
    __m256i a = bianchiavx2<kCapo>(p + i), b = bianchiavx2<kCapo>(p + i + 32);
    if (_mm256_movemask_epi8(_mm256_and_si256(a, b)) != -1)
      return i + static_cast<std::size_t>(__builtin_ctzll(~maschera32(a, b)));
  }
  return i + saltasemplice<kCapo>(p + i, n - i);
}

bool cpuavx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}

#endif  // VELMORA_AVX2

#ifdef VELMORA_NEON

uint8x16_t contatineon(const unsigned char* q) {
  const uint8x16_t nl = vdupq_n_u8('\n');
  uint8x16_t prima = vld1q_u8(q - 1);
  uint8x16_t vuota = vorrq_u8(vceqq_u8(prima, nl), vandq_u8(vceqq_u8(prima, vdupq_n_u8('\r')),
                                                            vceqq_u8(vld1q_u8(q - 2), nl)));
  return vbicq_u8(vceqq_u8(vld1q_u8(q), nl), vuota);
}

std::uint64_t contaneon(const unsigned char* p, std::size_t n) {
  std::uint64_t conto = 0;
  std::size_t i = 0;
  while (n - i >= 64) {
    // Each lane gains at most 4 a group: 63 groups, whose sum fits 16 bits.
    std::size_t fine = i + 64 * std::min<std::size_t>((n - i) / 64, 63);
    uint8x16_t somma = vdupq_n_u8(0);
    for (; i < fine; i += 64) {
      for (int k = 0; k < 64; k += 16) somma = vsubq_u8(somma, contatineon(p + i + k));
    }
    conto += vaddlvq_u8(somma);
  }
  return conto + contasemplice(p + i, n - i);
}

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

bool solonlneon(const unsigned char* q) {
  const uint8x16_t nl = vdupq_n_u8('\n');
  uint8x16_t t = vandq_u8(vandq_u8(vceqq_u8(vld1q_u8(q), nl), vceqq_u8(vld1q_u8(q + 16), nl)),
                          vandq_u8(vceqq_u8(vld1q_u8(q + 32), nl), vceqq_u8(vld1q_u8(q + 48), nl)));
  return vminvq_u8(t) == 0xFF;
}

std::size_t saltafinineon(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  for (; i + 64 < n; i += 64) {
    if (solonlneon(p + i)) continue;
    uint8x16_t a = finineon(p + i), b = finineon(p + i + 16);
    uint8x16_t c = finineon(p + i + 32), d = finineon(p + i + 48);
    if (vminvq_u8(vandq_u8(vandq_u8(a, b), vandq_u8(c, d))) != 0xFF)
      return i + primozero(a, b, c, d);
  }
  return i + saltafinisemplice(p + i, n - i);
}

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
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    uint8x16_t a = bianchineon<kCapo>(p + i), b = bianchineon<kCapo>(p + i + 16);
    uint8x16_t c = bianchineon<kCapo>(p + i + 32), d = bianchineon<kCapo>(p + i + 48);
    if (vminvq_u8(vandq_u8(vandq_u8(a, b), vandq_u8(c, d))) != 0xFF)
      return i + primozero(a, b, c, d);
  }
  return i + saltasemplice<kCapo>(p + i, n - i);
}

#endif  // VELMORA_NEON

/// `v` when it runs here, the plain loop otherwise.
via scegli(via v) { return viadisponibile(v) ? v : via::semplice; }

template <bool kCapo>
std::size_t saltaspazicon(const unsigned char* p, std::size_t n, via v) {
  // Between the fields of a record lies mostly one byte of white space:
  // the first few bytes are looked at one by one, before any vector.
  std::size_t i = 0;
  for (; i < 4; ++i)
    if (i == n || !attraversa<kCapo>(p[i])) return i;
  switch (scegli(v)) {
#ifdef VELMORA_AVX2
    case via::avx2:
      return i + saltaavx2<kCapo>(p + i, n - i);
#endif
#ifdef VELMORA_SSE2
    case via::sse2:
      return i + saltasse2<kCapo>(p + i, n - i);
#endif
#ifdef VELMORA_NEON
    case via::neon:
      return i + saltaneon<kCapo>(p + i, n - i);
#endif
    default:
      return i + saltasemplice<kCapo>(p + i, n - i);
  }
}

}  // namespace

bool viadisponibile(via v) {
  switch (v) {
    case via::semplice:
      return true;
    case via::sse2:
#ifdef VELMORA_SSE2
      return true;
#else
      return false;
#endif
    case via::avx2:
#ifdef VELMORA_AVX2
      return cpuavx2();
#else
      return false;
#endif
    case via::neon:
#ifdef VELMORA_NEON
      return true;
#else
      return false;
#endif
  }
  return false;
}

via viamigliore() {
  static const via migliore = viadisponibile(via::avx2)   ? via::avx2
                              : viadisponibile(via::sse2) ? via::sse2
                              : viadisponibile(via::neon) ? via::neon
                                                          : via::semplice;
  return migliore;
}

std::uint64_t contafinerighe(const unsigned char* p, std::size_t n, via v) {
  switch (scegli(v)) {
#ifdef VELMORA_AVX2
    case via::avx2:
      return contaavx2(p, n);
#endif
#ifdef VELMORA_SSE2
    case via::sse2:
      return contasse2(p, n);
#endif
#ifdef VELMORA_NEON
    case via::neon:
      return contaneon(p, n);
#endif
    default:
      return contasemplice(p, n);
  }
}

std::size_t saltafinerighe(const unsigned char* p, std::size_t n, via v) {
  switch (scegli(v)) {
#ifdef VELMORA_AVX2
    case via::avx2:
      return saltafiniavx2(p, n);
#endif
#ifdef VELMORA_SSE2
    case via::sse2:
      return saltafinisse2(p, n);
#endif
#ifdef VELMORA_NEON
    case via::neon:
      return saltafinineon(p, n);
#endif
    default:
      return saltafinisemplice(p, n);
  }
}

std::size_t saltaspazi(const unsigned char* p, std::size_t n, via v) {
  return saltaspazicon<false>(p, n, v);
}

std::size_t saltaspazifinoacapo(const unsigned char* p, std::size_t n, via v) {
  return saltaspazicon<true>(p, n, v);
}
