// The command line on POSIX systems: argv as it came, written with write(2)
// as the console writes.

#include <unistd.h>

#include "arguments.h"
#include "descriptor-posix.h"

const char* const kAiutoPiattaforma = nullptr;
const char kCartellaPiattaforma[] = "the current directory.\n";
const char kOpzioniPiattaforma[] =
    "  -h, --help   show this text and exit\n"
    "  --version    show the version and exit\n";
const char kManualePiattaforma[] = "The manual: man velmora\n";

std::vector<std::string> argomentiutf8(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void scrivistandard(bool errore, const std::string& testo) {
  scrivitutto(errore ? STDERR_FILENO : STDOUT_FILENO, testo.data(), testo.size());
}
