// One Tab at a file-name prompt: completes what is typed (the argument,
// empty when none) in the current folder, as the line editor asks, and
// prints how many candidates there are and the completed text.

#include <cstdio>
#include <cstring>

#include "completion.h"
#include "datafile.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: velmora_complete [TYPED]\n");
    return 2;
  }
  const char* digitato = argc == 2 ? argv[1] : "";
#ifdef _WIN32
  const bool senzacaso = true;
#else
  const bool senzacaso = false;
#endif
  Completamento c = completa(digitato, std::strlen(digitato), kMaxNomeDigitato, senzacaso);
  std::printf("%zu %s\n", c.nomi.size(), c.testo.c_str());
  return 0;
}
