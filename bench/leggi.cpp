// The read limit: reads one data file through in the blocks the listing
// reads, as the listing opens it, and does nothing else with the bytes.
// What any scan of the file costs at the least, to set each scan beside.

#include <cstdio>

#include "datafile.h"

namespace {
alignas(16) char blocco[kBlocco];
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_leggi FILE\n");
    return 2;
  }
  maniglia file;
  attesa a = iniziaattesa();
  if (!aprilettura(argv[1], file, a)) {
    std::perror(argv[1]);
    return 1;
  }
  unsigned long long letti = 0;
  long r;
  while ((r = leggiblocco(file, blocco, sizeof blocco)) > 0) letti += static_cast<unsigned long>(r);
  chiudifile(file);
  if (r < 0) {
    std::fprintf(stderr, "%s: a read failed\n", argv[1]);
    return 1;
  }
  std::printf("%llu\n", letti);
  return 0;
}
