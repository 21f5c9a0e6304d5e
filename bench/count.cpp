// Counts the record lines of one data file, as the listing does: the cost of
// counting alone, to set beside `wc -l`.

#include <cstdio>

#include "datafile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_count FILE\n");
    return 2;
  }
  Maniglia file;
  Attesa a = iniziaattesa();
  if (!aprilettura(argv[1], file, a)) {
    std::perror(argv[1]);
    return 1;
  }
  std::printf("%d\n", contodatifile(file));
  chiudifile(file);
  return 0;
}
