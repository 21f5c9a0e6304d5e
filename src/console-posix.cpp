// The console on POSIX systems: termios for key mode, file descriptors 0 and
// 1 for the bytes, and the signals that must leave the terminal as found.

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "console-platform.h"

namespace {

bool ingressotty = false;
bool uscitatty = false;

/// The terminal's settings from before key mode, restored on every way out.
struct termios salvato;
volatile sig_atomic_t inmodotasto = 0;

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
  bool tasto = inmodotasto;
  if (tasto) tcsetattr(STDIN_FILENO, TCSANOW, &salvato);
  azionepredefinita(segnale);
  // Only a stop comes back here, once the job is continued.
  installa(segnale);
  if (tasto) {
    struct termios modo = salvato;
    modo.c_lflag &= ~(ICANON | ECHO);
    modo.c_cc[VMIN] = 1;
    modo.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &modo);
  }
  errno = errno_salvato;
}

/// Installs our handler unless the signal was ignored when Velmora started.
void gestiscisenonignorato(int segnale) {
  struct sigaction attuale;
  if (sigaction(segnale, nullptr, &attuale) == 0 && attuale.sa_handler == SIG_IGN) return;
  installa(segnale);
}

}  // namespace

void avviapiattaforma() {
  ingressotty = isatty(STDIN_FILENO);
  uscitatty = isatty(STDOUT_FILENO);
  for (int s : kSegnaliFine) gestiscisenonignorato(s);
  gestiscisenonignorato(SIGTSTP);
  // A write past the file-size limit fails with EFBIG instead of killing us;
  // a closed output pipe fails the write instead.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool ingressoterminale() { return ingressotty; }
bool uscitaterminale() { return uscitatty; }

std::size_t leggiingresso(char* dati, std::size_t n) {
  for (;;) {
    ssize_t r = read(STDIN_FILENO, dati, n);
    if (r >= 0) return static_cast<std::size_t>(r);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    poll(&p, 1, -1);
  }
}

bool attendiingresso(int millisecondi) {
  struct pollfd p = {STDIN_FILENO, POLLIN, 0};
  for (;;) {
    int r = poll(&p, 1, millisecondi);
    if (r >= 0) return r > 0;
    if (errno != EINTR) return false;
  }
}

void scriviuscita(const char* dati, std::size_t n) {
  while (n > 0) {
    ssize_t r = write(STDOUT_FILENO, dati, n);
    if (r > 0) {
      dati += r;
      n -= static_cast<std::size_t>(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      struct pollfd p = {STDOUT_FILENO, POLLOUT, 0};
      poll(&p, 1, -1);
    } else {
      return;
    }
  }
}

void entramodotasto() {
  if (tcgetattr(STDIN_FILENO, &salvato) != 0) return;
  struct termios modo = salvato;
  // Keys arrive one by one and unechoed; ICRNL, OPOST and ISIG stay, so
  // Enter is "\n", output is unchanged and Ctrl+C still interrupts.
  modo.c_lflag &= ~(ICANON | ECHO);
  modo.c_cc[VMIN] = 1;
  modo.c_cc[VTIME] = 0;
  inmodotasto = 1;
  // TCSANOW, never TCSAFLUSH: keys typed ahead must not be thrown away.
  tcsetattr(STDIN_FILENO, TCSANOW, &modo);
}

void escimodotasto() {
  if (!inmodotasto) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &salvato);
  inmodotasto = 0;
}

int tastonativo() { return -1; }

bool pulisciconsolenativa() { return false; }
