#include "conta.h"

#include <algorithm>

#ifdef __SSE2__
#include <immintrin.h>
#endif

namespace {

// ---- the rules, a byte at a time ----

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

std::size_t saltasemplice(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && spazio(p[i])) ++i;
  return i;
}

// ---- the same rules on vectors ----
//
// Each vector path handles whole groups at the start of the block and says
// how many bytes it covered; the plain loop finishes the rest.

#ifdef __SSE2__

/// How many of the "\n" marked in `fini` (bit i for byte i of a group of 64)
/// close an empty line; `finiprima` and `crprima` are the previous group's.
int vuotenelgruppo(std::uint64_t fini, std::uint64_t ritorni, std::uint64_t finiprima,
                   std::uint64_t crprima) {
  std::uint64_t vuota = fini & ((fini << 1 | finiprima >> 63) |
                                ((ritorni << 1 | crprima >> 63) & (fini << 2 | finiprima >> 62)));
  int k = 0;
  for (; vuota != 0; vuota &= vuota - 1) ++k;
  return k;
}

/// The "\n" that close an empty line, counted group after group from the
/// bit masks of each group's "\n" and "\r"; the first group's previous
/// masks are those of the two bytes before `p`.
struct Vuote {
  std::uint64_t finiprima, crprima, conto = 0;
  explicit Vuote(const unsigned char* p)
      : finiprima(std::uint64_t{p[-1] == '\n'} << 63 | std::uint64_t{p[-2] == '\n'} << 62),
        crprima(std::uint64_t{p[-1] == '\r'} << 63) {}
  void gruppo(std::uint64_t fini, std::uint64_t ritorni) {
    conto += vuotenelgruppo(fini, ritorni, finiprima, crprima);
    finiprima = fini;
    crprima = ritorni;
  }
};

/// Counts the groups of 64 bytes at the start of `p` and sets `fatti` to the
/// bytes they cover.  Every "\n" is counted in byte lanes; the few that close
/// an empty line are found on bit masks and taken off.
std::uint64_t contagruppisse2(const unsigned char* p, std::size_t n, std::size_t& fatti) {
  const __m128i nl = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  Vuote vuote(p);
  std::uint64_t tutte = 0;
  std::size_t i = 0;
  while (n - i >= 64) {
    // Each lane gains at most 4 a group: 63 groups before it is summed.
    std::size_t gruppi = std::min<std::size_t>((n - i) / 64, 63);
    __m128i somma = _mm_setzero_si128();
    for (std::size_t g = 0; g < gruppi; ++g, i += 64) {
      std::uint64_t fini = 0, ritorni = 0;
      for (int k = 0; k < 4; ++k) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
        __m128i e = _mm_cmpeq_epi8(v, nl);
        somma = _mm_sub_epi8(somma, e);
        fini |= static_cast<std::uint64_t>(_mm_movemask_epi8(e)) << (16 * k);
        ritorni |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))) << (16 * k);
      }
      vuote.gruppo(fini, ritorni);
    }
    __m128i parziali = _mm_sad_epu8(somma, _mm_setzero_si128());
    // Each half holds a sum below 2^16: its low 32 bits are all of it, and
    // this works on 32-bit x86 too.
    tutte += static_cast<std::uint32_t>(_mm_cvtsi128_si32(parziali)) +
             static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(parziali, 8)));
  }
  fatti = i;
  return tutte - vuote.conto;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define VELMORA_AVX2 1
/// The same count as contagruppisse2, 32 bytes at a time, for CPUs with AVX2.
__attribute__((target("avx2"))) std::uint64_t contagruppiavx2(const unsigned char* p,
                                                              std::size_t n, std::size_t& fatti) {
  const __m256i nl = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  Vuote vuote(p);
  std::uint64_t tutte = 0;
  std::size_t i = 0;
  while (n - i >= 64) {
    // Each lane gains at most 2 a group: 127 groups before it is summed.
    std::size_t gruppi = std::min<std::size_t>((n - i) / 64, 127);
    __m256i somma = _mm256_setzero_si256();
    for (std::size_t g = 0; g < gruppi; ++g, i += 64) {
      std::uint64_t fini = 0, ritorni = 0;
      for (int k = 0; k < 2; ++k) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32 * k));
        __m256i e = _mm256_cmpeq_epi8(v, nl);
        somma = _mm256_sub_epi8(somma, e);
        fini |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(e)))
                << (32 * k);
        ritorni |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                       _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, cr))))
                   << (32 * k);
      }
      vuote.gruppo(fini, ritorni);
    }
    __m256i parziali = _mm256_sad_epu8(somma, _mm256_setzero_si256());
    tutte += static_cast<std::uint64_t>(_mm256_extract_epi64(parziali, 0)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(parziali, 1)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(parziali, 2)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(parziali, 3));
  }
  fatti = i;
  return tutte - vuote.conto;
}
#endif  // AVX2

/// Skips the white space of the groups of 16 bytes at the start of `p`:
/// returns the index of the first other byte, or the bytes covered.
std::size_t saltagruppisse2(const unsigned char* p, std::size_t n) {
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i quattro = _mm_set1_epi8(4);
  std::size_t i = 0;
  for (; n - i >= 16; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // \t to \r are the bytes whose distance from \t is at most 4, unsigned.
    __m128i t = _mm_sub_epi8(v, tab);
    __m128i controllo = _mm_cmpeq_epi8(_mm_min_epu8(t, quattro), t);
    __m128i bianchi = _mm_or_si128(controllo, _mm_cmpeq_epi8(v, blank));
    unsigned altri = ~static_cast<unsigned>(_mm_movemask_epi8(bianchi)) & 0xFFFFu;
    if (altri != 0) return i + static_cast<std::size_t>(__builtin_ctz(altri));
  }
  return i;
}

#endif  // SSE2

/// Counts the whole groups at the start of `p` on the widest vectors there
/// are (AVX2 only when `larghi` and the CPU has it); none without SSE2.
std::uint64_t contagruppi([[maybe_unused]] const unsigned char* p, [[maybe_unused]] std::size_t n,
                          std::size_t& fatti, [[maybe_unused]] bool larghi) {
#ifdef VELMORA_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (larghi && avx2) return contagruppiavx2(p, n, fatti);
#endif
#ifdef __SSE2__
  return contagruppisse2(p, n, fatti);
#else
  fatti = 0;
  return 0;
#endif
}

std::uint64_t conta(const unsigned char* p, std::size_t n, bool larghi) {
  std::size_t fatti;
  std::uint64_t conto = contagruppi(p, n, fatti, larghi);
  return conto + contasemplice(p + fatti, n - fatti);
}

}  // namespace

std::uint64_t contafinerighe(const unsigned char* p, std::size_t n) { return conta(p, n, true); }

std::uint64_t contafinerighesse2(const unsigned char* p, std::size_t n) {
  return conta(p, n, false);
}

std::size_t saltaspazi(const unsigned char* p, std::size_t n) {
#ifdef __SSE2__
  std::size_t fatti = saltagruppisse2(p, n);  // the plain loop stops at once past a byte found
#else
  std::size_t fatti = 0;
#endif
  return fatti + saltasemplice(p + fatti, n - fatti);
}
