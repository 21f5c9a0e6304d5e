// The console on POSIX systems: a terminal held in Velmora's own mode from
// start to exit (no line editing, no echo: Velmora edits and echoes), file
// descriptors 0 and 1 for the bytes, and the signals that must leave the
// terminal as found.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include "console-platform.h"
#include "descriptor-posix.h"

namespace {

/// The terminal's settings found at start, restored on every way out and
/// while stopped, and Velmora's mode, made from them.
struct termios trovato;
struct termios modo;
volatile sig_atomic_t conmodo = 0;  // stdin is a terminal with settings
volatile sig_atomic_t inmodo = 0;   // Velmora's mode is set
volatile sig_atomic_t ripreso = 0;  // continued in the foreground
volatile sig_atomic_t misurato = 0; // the terminal's size changed
volatile sig_atomic_t marcaincolla = 1;  // the terminal is asked to mark pastes
/// The terminal itself, for the echo when standard output is not it.
int terminale = -1;
/// Where the echo and the terminal's modes of output go: standard output
/// when it is the terminal, otherwise the terminal itself (or nowhere).
int uscitaeco = -1;

/// Asks the terminal to mark pasted text, and stops asking.
const char kIncollaSi[] = "\x1b[?2004h";
const char kIncollaNo[] = "\x1b[?2004l";
/// How often a wait in the background looks whether the job was brought to
/// the foreground, where a shell sends no SIGCONT to a job that runs.
const int kSguardoMs = 100;

const int kSegnaliFine[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

/// True when Velmora's process group is the terminal's foreground job: only
/// then may it change the settings (elsewhere SIGTTOU would stop it).
bool inprimopiano() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Each of these is async-signal-safe, for the handlers.
void scrivieco(const char* dati, std::size_t n) {
  if (uscitaeco >= 0) scrivitutto(uscitaeco, dati, n);
}

/// The ends and the stop: held off while the terminal is taken or given
/// back, and inside every handler.
sigset_t insiemetrattenuti() {
  sigset_t insieme;
  sigemptyset(&insieme);
  for (int s : kSegnaliFine) sigaddset(&insieme, s);
  sigaddset(&insieme, SIGTSTP);
  return insieme;
}

/// Holds the ends and the stop off until `rilascia`: one that comes
/// between a change of the settings and of `inmodo`, which tells the
/// restore what to do, waits until both agree.
void trattieni(sigset_t& prima) {
  sigset_t insieme = insiemetrattenuti();
  sigprocmask(SIG_BLOCK, &insieme, &prima);
}

void rilascia(const sigset_t& prima) { sigprocmask(SIG_SETMASK, &prima, nullptr); }

/// Velmora's mode, with pasted text marked, only in the foreground.
void mettimodo() {
  if (!conmodo || !inprimopiano()) return;
  sigset_t prima;
  trattieni(prima);
  // TCSANOW, never TCSAFLUSH: keys typed ahead must not be thrown away.
  tcsetattr(STDIN_FILENO, TCSANOW, &modo);
  if (!inmodo && marcaincolla) scrivieco(kIncollaSi, sizeof kIncollaSi - 1);
  inmodo = 1;
  rilascia(prima);
}

/// The terminal as found, with pasted text unmarked.
void ripristina() {
  if (!inmodo || !inprimopiano()) return;
  sigset_t prima;
  trattieni(prima);
  if (marcaincolla) scrivieco(kIncollaNo, sizeof kIncollaNo - 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &trovato);
  inmodo = 0;
  rilascia(prima);
}

void gestore(int segnale);

void installa(int segnale) {
  struct sigaction sa = {};
  sa.sa_handler = gestore;
  // No end nor stop halfway through a handler.  Nor a continue: the stop's
  // handler, continued, takes itself back before the mode is taken again,
  // so that a stop that comes then finds it, not the default stop.
  sa.sa_mask = insiemetrattenuti();
  sigaddset(&sa.sa_mask, SIGCONT);
  sigaction(segnale, &sa, nullptr);  // no SA_RESTART: a read returns EINTR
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

/// Back in the foreground after a stop: Velmora's mode again, and a redraw
/// asked for.  In the background the terminal is left alone.
void ripresa() {
  if (!conmodo || !inprimopiano()) return;
  mettimodo();
  ripreso = 1;
}

/// The continue that woke a stop's handler waits, held off, behind it: this
/// handler takes the terminal back and redraws itself, so that continue is
/// let go unseen (an ignored signal is discarded), not drawn a second time.
void scartacontinua() {
  struct sigaction ignora = {}, prima = {};
  ignora.sa_handler = SIG_IGN;
  if (sigaction(SIGCONT, &ignora, &prima) == 0) sigaction(SIGCONT, &prima, nullptr);
}

/// The ends and the stop give the terminal back as found first; after a
/// stop, and on any continue (SIGSTOP too), the mode is taken again.
void gestore(int segnale) {
  int errno_salvato = errno;
  if (segnale == SIGWINCH) {
    misurato = 1;
    return;
  }
  if (segnale != SIGCONT) {
    ripristina();
    azionepredefinita(segnale);
    installa(segnale);  // only a stop comes back here, once continued
    scartacontinua();
  }
  ripresa();
  errno = errno_salvato;
}

/// What a wait for input came to.
enum class Atteso { kIngresso, kRipresa, kMisura };

/// Waits until standard input has a byte, or the end, or fails; or until
/// the job is continued after a stop, or was brought to the foreground
/// while it ran (Velmora's mode is then set); or until the terminal's size
/// changes in the foreground.  SIGCONT and SIGWINCH are held off but inside
/// the wait, so that one coming just before it is not missed.  In the
/// background the wait looks every kSguardoMs whether the job is still
/// there.
Atteso attendiingressoopresa() {
  sigset_t segnali, prima;
  sigemptyset(&segnali);
  sigaddset(&segnali, SIGCONT);
  sigaddset(&segnali, SIGWINCH);
  sigprocmask(SIG_BLOCK, &segnali, &prima);
  int r = 0;
  for (;;) {
    bool sfondo = conmodo && !inprimopiano();
    // A resize redraws nothing in the background, nor when the keys do not
    // come from the terminal.
    if (sfondo || !conmodo) misurato = 0;
    if (ripreso || misurato || r > 0) break;
    if (conmodo && !inmodo && !sfondo) {
      mettimodo();
      ripreso = 1;
      break;
    }
    fd_set insieme;
    FD_ZERO(&insieme);
    FD_SET(STDIN_FILENO, &insieme);
    struct timespec sguardo = {0, kSguardoMs * 1000000L};
    r = pselect(STDIN_FILENO + 1, &insieme, nullptr, nullptr, sfondo ? &sguardo : nullptr,
                &prima);
    if (r < 0 && errno != EINTR) r = 1;  // the read tells what is wrong
  }
  Atteso esito = ripreso ? Atteso::kRipresa : misurato ? Atteso::kMisura : Atteso::kIngresso;
  if (esito == Atteso::kRipresa) ripreso = 0;
  else if (esito == Atteso::kMisura) misurato = 0;
  sigprocmask(SIG_SETMASK, &prima, nullptr);
  return esito;
}

/// Installs our handler unless the signal was ignored when Velmora started.
void gestiscisenonignorato(int segnale) {
  struct sigaction attuale;
  if (sigaction(segnale, nullptr, &attuale) == 0 && attuale.sa_handler == SIG_IGN) return;
  installa(segnale);
}

void ecoalterminale(const char* dati, std::size_t n) { scrivitutto(terminale, dati, n); }

void dimensioni(std::size_t& righe, std::size_t& colonne) {
  struct winsize w = {};
  if (ioctl(STDIN_FILENO, TIOCGWINSZ, &w) != 0) w = {};
  righe = w.ws_row;
  colonne = w.ws_col;
}

int carattere(cc_t c) { return c == _POSIX_VDISABLE ? -1 : c; }

/// True when TERM asks for plain output, as scripts (pexpect) and Emacs'
/// terminals that show no escape sequences do: unset, empty or "dumb".
bool terminalesemplice(const char* term) {
  return term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0;
}

/// Velmora's mode, from the settings found: bytes one by one as typed,
/// unechoed, unconverted, no flow control; signals and output as found.
void facciomodo(Piattaforma& p) {
  modo = trovato;
  modo.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  modo.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | PARMRK);
  modo.c_cc[VMIN] = 1;
  modo.c_cc[VTIME] = 0;
  CaratteriRiga& m = p.caratteri;
  m.fineingresso = carattere(trovato.c_cc[VEOF]);
  m.cancella = carattere(trovato.c_cc[VERASE]);
  m.cancellariga = carattere(trovato.c_cc[VKILL]);
  m.cancellaparola = carattere(trovato.c_cc[VWERASE]);
  m.ristampa = carattere(trovato.c_cc[VREPRINT]);
  m.letterale = carattere(trovato.c_cc[VLNEXT]);
#ifdef IUTF8
  p.iutf8 = (trovato.c_iflag & IUTF8) != 0;
#endif
}

}  // namespace

Piattaforma avviapiattaforma() {
  Piattaforma p;
  p.ingressoterminale = isatty(STDIN_FILENO);
  p.uscitaterminale = isatty(STDOUT_FILENO);
  p.semplice = terminalesemplice(std::getenv("TERM"));
  marcaincolla = !p.semplice;
  if (p.ingressoterminale && tcgetattr(STDIN_FILENO, &trovato) == 0) {
    facciomodo(p);
    conmodo = 1;
  }
  if (p.ingressoterminale && !p.uscitaterminale) {
    terminale = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (terminale >= 0) p.eco = ecoalterminale;
  }
  uscitaeco = p.uscitaterminale ? STDOUT_FILENO : terminale;
  if (conmodo) p.dimensioni = dimensioni;
  for (int s : kSegnaliFine) gestiscisenonignorato(s);
  gestiscisenonignorato(SIGTSTP);
  gestiscisenonignorato(SIGCONT);
  gestiscisenonignorato(SIGWINCH);
  // A write past the file-size limit fails with EFBIG instead of killing us;
  // a closed output pipe fails the write instead.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  if (conmodo) {
    std::atexit(ripristina);
    mettimodo();
  }
  return p;
}

Letti leggiingresso(char* dati, std::size_t n) {
  Letti l;
  for (;;) {
    Atteso a = attendiingressoopresa();
    if (a != Atteso::kIngresso) {
      l.tipo = a == Atteso::kRipresa ? Letti::kRipresa : Letti::kMisura;
      return l;
    }
    ssize_t r = read(STDIN_FILENO, dati, n);
    if (r > 0) {
      l.tipo = Letti::kByte;
      l.n = static_cast<std::size_t>(r);
      return l;
    }
    if (r == 0) return l;
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return l;
  }
}

bool attendiingresso(int millisecondi) { return pronto(STDIN_FILENO, false, millisecondi); }

void scriviuscita(const char* dati, std::size_t n) { scrivitutto(STDOUT_FILENO, dati, n); }

void chiudiconsole(const char* dati, std::size_t n) {
  sigset_t prima;
  trattieni(prima);
  if (inmodo && marcaincolla && uscitaeco == STDOUT_FILENO && inprimopiano()) {
    std::string ultimi(dati, n);
    ultimi += kIncollaNo;
    scrivitutto(STDOUT_FILENO, ultimi.data(), ultimi.size());
    marcaincolla = 0;  // said: the restore leaves it out
  } else if (n > 0) {
    scrivitutto(STDOUT_FILENO, dati, n);
  }
  ripristina();
  conmodo = 0;  // nothing takes the terminal back, not even a continue
  rilascia(prima);
}
