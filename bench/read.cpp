// The read limit: reads one data file through and does nothing else with
// the bytes, what any scan of the file costs at the least, to set each
// scan beside.  Without options, as the listing opens and reads it; with
// -b, a plain loop of read calls in blocks of KIB KiB into a page-aligned
// buffer, and with -s too, after telling the kernel that the file is read
// in sequence (POSIX_FADV_SEQUENTIAL): the honest reads that
// bench/compare.sh tries, to take the fastest as the limit.  With -l, the
// loop also passes once over every byte it read, doing no more than any
// scan must (one OR of each byte, with AVX2 where the CPU has it): the
// least that a scan in blocks of that size can cost.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "datafile.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VELMORA_PASSO_AVX2 1
#endif

namespace {

/// The largest block that -b takes, in KiB.
const std::size_t kMaxKib = 16 * 1024;
alignas(4096) char blocco[kMaxKib * 1024];

/// Reads `file` through as the listing does; -1 when a read fails.
long long leggicomelelenco(Maniglia file) {
  long long letti = 0;
  long r;
  while ((r = leggiblocco(file, blocco, kBlocco)) > 0) letti += r;
  return r < 0 ? -1 : letti;
}

#ifndef _WIN32
/// The OR of the `n` bytes at `p`, a byte at a time.
unsigned char passasemplice(const unsigned char* p, std::size_t n) {
  unsigned char o = 0;
  for (std::size_t i = 0; i < n; ++i) o |= p[i];
  return o;
}

#ifdef VELMORA_PASSO_AVX2
/// The same with AVX2, 256 bytes a step, as the scans cross a run.
__attribute__((target("avx2"))) unsigned char passaavx2(const unsigned char* p, std::size_t n) {
  __m256i o = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; n - i >= 256; i += 256)
    for (std::size_t k = 0; k < 256; k += 32)
      o = _mm256_or_si256(o, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + k)));
  alignas(32) unsigned char corsie[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(corsie), o);
  return static_cast<unsigned char>(passasemplice(corsie, 32) | passasemplice(p + i, n - i));
}
#endif

/// One pass over the `n` bytes at `p`, the fastest way here.
unsigned char passa(const unsigned char* p, std::size_t n) {
#ifdef VELMORA_PASSO_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return passaavx2(p, n);
#endif
  return passasemplice(p, n);
}

/// Reads `nome` through in blocks of `n` bytes, after the advice when
/// `sequenza`, passing over each block when `guarda`; -1 when it cannot.
/// The pass's result goes to `o`, so that it is not left out.
long long leggiinblocchi(const char* nome, std::size_t n, bool sequenza, bool guarda,
                         unsigned char& o) {
  int file = open(nome, O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
#ifdef POSIX_FADV_SEQUENTIAL
  if (sequenza) posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
#else
  (void)sequenza;
#endif
  long long letti = 0;
  ssize_t r;
  while ((r = read(file, blocco, n)) > 0) {
    letti += r;
    if (guarda) {
      o |= passa(reinterpret_cast<const unsigned char*>(blocco), static_cast<std::size_t>(r));
    }
  }
  close(file);
  return r < 0 ? -1 : letti;
}
#endif

int sbagliato() {
  std::fprintf(stderr, "usage: velmora_read [-s] [-l] [-b KIB] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool sequenza = false, guarda = false;
  std::size_t kib = 0;
  int i = 1;
  for (; i < argc - 1; ++i) {
    if (std::strcmp(argv[i], "-s") == 0) {
      sequenza = true;
    } else if (std::strcmp(argv[i], "-l") == 0) {
      guarda = true;
    } else if (std::strcmp(argv[i], "-b") == 0 && i + 2 < argc) {
      kib = std::strtoul(argv[++i], nullptr, 10);
      if (kib == 0 || kib > kMaxKib) return sbagliato();
    } else {
      return sbagliato();
    }
  }
  if (i != argc - 1) return sbagliato();
  const char* nome = argv[i];
  long long letti;
  unsigned char o = 0;
  if (sequenza || guarda || kib > 0) {
#ifdef _WIN32
    std::fprintf(stderr, "velmora_read: -s, -l and -b are for POSIX systems\n");
    return 2;
#else
    letti = leggiinblocchi(nome, (kib > 0 ? kib : kBlocco / 1024) * 1024, sequenza, guarda, o);
#endif
  } else {
    Maniglia file;
    Attesa a = iniziaattesa();
    if (!aprilettura(nome, file, a)) {
      std::perror(nome);
      return 1;
    }
    letti = leggicomelelenco(file);
    chiudifile(file);
  }
  if (letti < 0) {
    std::fprintf(stderr, "%s: a read failed\n", nome);
    return 1;
  }
  if (guarda) std::printf("%lld bytes, their OR 0x%02x\n", letti, o);
  else std::printf("%lld\n", letti);
  return 0;
}
