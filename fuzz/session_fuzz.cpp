// A whole session over arbitrary input, in a scratch directory emptied
// before each input.  The first byte chooses a pipe or a terminal.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fake-console.h"

int velmoramain(int argc, char** argv);

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char modello[] = "/tmp/velmora-fuzz-XXXXXX";
  if (mkdtemp(modello) == nullptr || chdir(modello) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  if (n == 0) return 0;
  std::string ingresso(reinterpret_cast<const char*>(dati) + 1, n - 1);
  // Typed names are paths: keep every file inside the scratch directory.
  if (ingresso.find_first_of("/\\") != std::string::npos) return 0;
  for (const fs::directory_entry& e : fs::directory_iterator(".")) fs::remove_all(e.path());
  finta({{ingresso}}, dati[0] & 1);
  char nome[] = "velmora";
  char* argv[] = {nome, nullptr};
  velmoramain(1, argv);
  return 0;
}
