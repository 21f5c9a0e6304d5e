// The read limit: reads one data file through and does nothing else with
// the bytes, what any scan of the file costs at the least, to set each
// scan beside.  Without options, as the listing opens and reads it; with
// -b, a plain loop of read calls in blocks of KIB KiB into a page-aligned
// buffer, and with -s too, after telling the kernel that the file is read
// in sequence (POSIX_FADV_SEQUENTIAL): the honest reads that
// bench/compare.sh tries, to take the fastest as the limit.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "datafile.h"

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
/// Reads `nome` through in blocks of `n` bytes, after the advice when
/// `sequenza`; -1 when it cannot.
long long leggiinblocchi(const char* nome, std::size_t n, bool sequenza) {
  int file = open(nome, O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
#ifdef POSIX_FADV_SEQUENTIAL
  if (sequenza) posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
#else
  (void)sequenza;
#endif
  long long letti = 0;
  ssize_t r;
  while ((r = read(file, blocco, n)) > 0) letti += r;
  close(file);
  return r < 0 ? -1 : letti;
}
#endif

int sbagliato() {
  std::fprintf(stderr, "usage: velmora_read [-s] [-b KIB] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool sequenza = false;
  std::size_t kib = 0;
  int i = 1;
  for (; i < argc - 1; ++i) {
    if (std::strcmp(argv[i], "-s") == 0) {
      sequenza = true;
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
  if (sequenza || kib > 0) {
#ifdef _WIN32
    std::fprintf(stderr, "velmora_read: -s and -b are for POSIX systems\n");
    return 2;
#else
    letti = leggiinblocchi(nome, (kib > 0 ? kib : kBlocco / 1024) * 1024, sequenza);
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
  std::printf("%lld\n", letti);
  return 0;
}
