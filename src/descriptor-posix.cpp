// File descriptors on POSIX systems: waiting until one is ready, and writing
// a whole text to one.

#include "descriptor-posix.h"

#include <cerrno>

#include <sys/select.h>
#include <unistd.h>

// select, not poll: macOS's poll does not work on terminals.
bool pronto(int fd, bool scrittura, int millisecondi) {
  for (;;) {
    fd_set insieme;
    FD_ZERO(&insieme);
    FD_SET(fd, &insieme);
    struct timeval limite = {millisecondi / 1000, (millisecondi % 1000) * 1000};
    int r = select(fd + 1, scrittura ? nullptr : &insieme, scrittura ? &insieme : nullptr,
                   nullptr, millisecondi < 0 ? nullptr : &limite);
    if (r >= 0) return r > 0;
    if (errno != EINTR) return false;
  }
}

bool scrivitutto(int fd, const char* dati, std::size_t n) {
  while (n > 0) {
    ssize_t r = write(fd, dati, n);
    if (r > 0) {
      dati += r;
      n -= static_cast<std::size_t>(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!pronto(fd, true, -1)) return false;
    } else {
      return false;
    }
  }
  return true;
}
