// The command line on POSIX systems: argv as it came, written with write(2).

#include <cerrno>

#include <unistd.h>

#include "argomenti.h"

// With no platform help option, the help check here accepts only "--help" and "-h".
const char* const kAiutoPiattaforma = nullptr;
const char kOpzioniPiattaforma[] =
    "  -h, --help   show this text and exit\n"
    "  --version    show the version and exit\n";
const char kManualePiattaforma[] = "The manual: man velmora\n";

std::vector<std::string> argomentiutf8(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void scrivistandard(bool errore, const std::string& testo) {
  int fd = errore ? STDERR_FILENO : STDOUT_FILENO;
  const char* p = testo.data();
  std::size_t n = testo.size();
  // A write may take fewer bytes than asked, so the loop moves past what was written and tries
  // again; EINTR retries, while any other failure or a zero-byte write leaves the rest unwritten,
  // silently.
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}
