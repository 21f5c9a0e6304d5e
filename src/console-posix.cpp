// The console on POSIX systems: termios for key mode, file descriptors 0 and
// 1 for the bytes, and the signals that must leave the terminal as found.

#include <cerrno>
#include <csignal>

#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include "console-platform.h"

namespace {

/// The terminal's settings from before key or line mode, restored on every
/// way out, and the mode's own, entered again after a stop.
struct termios salvato;
struct termios attivo;
volatile sig_atomic_t inmodo = 0;

const int kSegnaliFine[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void gestore(int segnale);

void installa(int segnale) {
  struct sigaction sa = {};
  sa.sa_handler = gestore;
  sigemptyset(&sa.sa_mask);
  sigaction(segnale, &sa, nullptr);
}

/// Delivers `segnale` with its default action (end, or stop) from inside
/// its handler.
void azionepredefinita(int segnale) {
  signal(segnale, SIG_DFL);
  sigset_t insieme;
  sigemptyset(&insieme);
  sigaddset(&insieme, segnale);
  sigprocmask(SIG_UNBLOCK, &insieme, nullptr);
  raise(segnale);
}

void gestore(int segnale) {
  int errno_salvato = errno;
  bool modo = inmodo;
  if (modo) tcsetattr(STDIN_FILENO, TCSANOW, &salvato);
  azionepredefinita(segnale);
  // Only a stop comes back here, once the job is continued.
  installa(segnale);
  if (modo) tcsetattr(STDIN_FILENO, TCSANOW, &attivo);
  errno = errno_salvato;
}

/// Waits until `fd` is ready for reading (or writing) for at most
/// `millisecondi`, or for ever when negative.  select, not poll: macOS's poll
/// does not work on terminals.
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

/// Enters the terminal mode `modo`, made from the settings it has now.
void entra(const struct termios& modo) {
  attivo = modo;
  inmodo = 1;
  // TCSANOW, never TCSAFLUSH: keys typed ahead must not be thrown away.
  tcsetattr(STDIN_FILENO, TCSANOW, &attivo);
}

void esci() {
  if (!inmodo) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &salvato);
  inmodo = 0;
}

/// Installs our handler unless the signal was ignored when Velmora started.
void gestiscisenonignorato(int segnale) {
  struct sigaction attuale;
  if (sigaction(segnale, nullptr, &attuale) == 0 && attuale.sa_handler == SIG_IGN) return;
  installa(segnale);
}

}  // namespace

Piattaforma avviapiattaforma() {
  Piattaforma p;
  p.ingressoterminale = isatty(STDIN_FILENO);
  p.uscitaterminale = isatty(STDOUT_FILENO);
  struct termios t;
  if (p.ingressoterminale && tcgetattr(STDIN_FILENO, &t) == 0) {
    p.righeproprie = true;
    p.cancella = t.c_cc[VERASE] == _POSIX_VDISABLE ? -1 : t.c_cc[VERASE];
    p.cancellariga = t.c_cc[VKILL] == _POSIX_VDISABLE ? -1 : t.c_cc[VKILL];
  }
  for (int s : kSegnaliFine) gestiscisenonignorato(s);
  gestiscisenonignorato(SIGTSTP);
  // A write past the file-size limit fails with EFBIG instead of killing us;
  // a closed output pipe fails the write instead.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  return p;
}

std::size_t leggiingresso(char* dati, std::size_t n) {
  for (;;) {
    ssize_t r = read(STDIN_FILENO, dati, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
    pronto(STDIN_FILENO, false, -1);
  }
}

bool attendiingresso(int millisecondi) { return pronto(STDIN_FILENO, false, millisecondi); }

void scriviuscita(const char* dati, std::size_t n) {
  while (n > 0) {
    ssize_t r = write(STDOUT_FILENO, dati, n);
    if (r > 0) {
      dati += r;
      n -= static_cast<std::size_t>(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pronto(STDOUT_FILENO, true, -1);
    } else {
      return;
    }
  }
}

void modoterminale(Modo m) {
  if (m == Modo::kTrovato) {
    esci();
    return;
  }
  if (tcgetattr(STDIN_FILENO, &salvato) != 0) return;
  struct termios modo = salvato;
  if (m == Modo::kTasto) {
    // Keys arrive one by one and unechoed; ICRNL, OPOST and ISIG stay, so
    // Enter is "\n", output is unchanged and Ctrl+C still interrupts.
    modo.c_lflag &= ~(ICANON | ECHO);
    modo.c_cc[VMIN] = 1;
    modo.c_cc[VTIME] = 0;
  } else {
    // The terminal edits and echoes the line, even one that came without
    // echo.
    modo.c_lflag |= ICANON | ECHO;
  }
  entra(modo);
}
