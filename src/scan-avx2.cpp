// The scans with AVX2, 32 bytes a vector, two vectors a group.  The rest of
// the program is built for the x86-64 baseline: each function here is built
// for AVX2 on its own, and runs only where the CPU has it.

#include "scan-avx2.h"

#ifdef VELMORA_AVX2

#include <immintrin.h>

#include <algorithm>

#include "scan-plain.h"

#define VELMORA_PERAVX2 __attribute__((target("avx2")))

namespace {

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

}  // namespace

VELMORA_PERAVX2 std::uint64_t contafinerigheavx2(const unsigned char* p, std::size_t n) {
  std::uint64_t conto = 0;
  std::size_t i = 0;
  while (n - i >= 64) {
    // Two sums, each of whose lanes gains at most 1 a group: 255 groups.
    std::size_t tappa = i + 64 * std::min<std::size_t>((n - i) / 64, 255);
    __m256i uno = _mm256_setzero_si256();
    __m256i due = _mm256_setzero_si256();
    for (; i < tappa; i += 64) {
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
  return conto + contafinerighesemplice(p + i, n - i);
}

namespace {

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

/// True when the 64 bytes at `q` repeat the two bytes of each 16-bit lane
/// of `coppia`.
VELMORA_PERAVX2 bool ripeteavx2(const unsigned char* q, __m256i coppia) {
  __m256i d = _mm256_or_si256(_mm256_xor_si256(carica32(q), coppia),
                              _mm256_xor_si256(carica32(q + 32), coppia));
  return _mm256_testz_si256(d, d);
}

/// The same for the 256 bytes at `q`, with one test: a long run of blank
/// lines or of spaces is crossed at the speed of the loads.
VELMORA_PERAVX2 bool ripete4avx2(const unsigned char* q, __m256i coppia) {
  __m256i d = _mm256_setzero_si256();
  for (int k = 0; k < 256; k += 64)
    d = _mm256_or_si256(d, _mm256_or_si256(_mm256_xor_si256(carica32(q + k), coppia),
                                           _mm256_xor_si256(carica32(q + k + 32), coppia)));
  return _mm256_testz_si256(d, d);
}

}  // namespace

VELMORA_PERAVX2 std::size_t saltafinerigheavx2(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (n - i >= 64) {
    // A run of blank lines, "\n" or "\r\n", repeats its first two bytes.
    std::uint16_t corsa = coppiafinerighe(p + i);
    const __m256i coppia = _mm256_set1_epi16(static_cast<short>(corsa));
    if (corsa != 0 && ripeteavx2(p + i, coppia)) {
      std::size_t j = i + 64;
      while (n - j >= 256 && ripete4avx2(p + j, coppia)) j += 256;
      while (n - j >= 64 && ripeteavx2(p + j, coppia)) j += 64;
      if (crsolo(p, j, n)) return j - 1;
      i = j;
      continue;
    }
    if (n - i == 64) break;  // the test of each byte needs the byte after the group
    __m256i a = finiavx2(p + i), b = finiavx2(p + i + 32);
    if (_mm256_movemask_epi8(_mm256_and_si256(a, b)) != -1)
      return i + static_cast<std::size_t>(__builtin_ctzll(~maschera32(a, b)));
    i += 64;
  }
  return i + saltafinerighesemplice(p + i, n - i);
}

namespace {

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
  const __m256i spazi = _mm256_set1_epi8(' ');
  std::size_t i = 0;
  while (n - i >= 64) {
    // Across a run of spaces, the usual white space, four groups at a time.
    while (n - i >= 256 && ripete4avx2(p + i, spazi)) i += 256;
    if (n - i < 64) break;
    __m256i a = bianchiavx2<kCapo>(p + i), b = bianchiavx2<kCapo>(p + i + 32);
    if (_mm256_movemask_epi8(_mm256_and_si256(a, b)) != -1)
      return i + static_cast<std::size_t>(__builtin_ctzll(~maschera32(a, b)));
    i += 64;
  }
  return i + saltasemplice<kCapo>(p + i, n - i);
}

}  // namespace

VELMORA_PERAVX2 std::size_t saltaspaziavx2(const unsigned char* p, std::size_t n) {
  return saltaavx2<false>(p, n);
}

VELMORA_PERAVX2 std::size_t saltaspazifinoacapoavx2(const unsigned char* p, std::size_t n) {
  return saltaavx2<true>(p, n);
}

#endif  // VELMORA_AVX2
