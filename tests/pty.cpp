// The built binary in a pseudo-terminal: the job-control parent between
// the test and velmora, keys typed, resizes, hang-ups, and what velmora
// writes read back.

#include "pty.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include VELMORA_PTY_H  // forkpty: <pty.h>, <util.h> or <libutil.h>

#include "run.h"

namespace {

/// What every program a terminal starts finds in its environment, before a
/// test's own changes.
const char* const kAmbienteBase[] = {"LC_ALL=C.UTF-8", "LC_CTYPE", "LANG", "TERM=xterm"};

// Splits at the first '=', so "A=b=c" sets A to "b=c". It is called only in the forked child, so
// the test process's own environment is unchanged.
void cambia(const std::string& voce) {
  std::size_t uguale = voce.find('=');
  if (uguale == std::string::npos) unsetenv(voce.c_str());
  else setenv(voce.substr(0, uguale).c_str(), voce.c_str() + uguale + 1, 1);
}

/// The program's start as a shell gives it to a foreground job, whatever
/// the tests were started with (nohup ignores SIGHUP, a script's background
/// job SIGINT and SIGQUIT): every signal at its default, none blocked.
void segnalipredefiniti() {
  // Signal numbers start at 1; SIGKILL and SIGSTOP are skipped because their disposition cannot be
  // changed.
  for (int s = 1; s < NSIG; ++s)
    if (s != SIGKILL && s != SIGSTOP) signal(s, SIG_DFL);
  // A blocked mask survives exec, so it is emptied here as well as the dispositions being reset.
  sigset_t nessuno;
  sigemptyset(&nessuno);
  sigprocmask(SIG_SETMASK, &nessuno, nullptr);
}

/// In the session of the pseudo-terminal: starts velmora as the foreground
/// job, tells its pid through `avviso`, and ends as velmora ends.
[[noreturn]] void controllodilavoro(const std::string& cartella, const std::vector<char*>& argv,
                                    int avviso, bool eco,
                                    const std::function<void(struct termios&)>& regola,
                                    const Ambiente& ambiente) {
  // Ignored here and inherited through fork, so the child's tcsetpgrp, called while its new group
  // is still in the background, does not stop it; segnalipredefiniti restores the default
  // afterwards.
  signal(SIGTTOU, SIG_IGN);
  struct termios t;
  tcgetattr(STDIN_FILENO, &t);
  if (!eco) t.c_lflag &= ~ECHO;
  if (regola) regola(t);
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
  // Read back so `t` holds what the terminal actually accepted; that is what comeprima later
  // compares against as iniziali_.
  tcgetattr(STDIN_FILENO, &t);
  pid_t pid = fork();
  if (pid == 0) {
    // Child and parent both set the group, so it exists whichever of them runs first after fork.
    setpgid(0, 0);
    // Makes velmora's group the foreground one, so its terminal reads and keyboard signals reach
    // it rather than this parent.
    tcsetpgrp(STDIN_FILENO, getpid());
    segnalipredefiniti();
    for (const char* voce : kAmbienteBase) cambia(voce);
    for (const std::string& voce : ambiente) cambia(voce);
    // velmora does not keep the pipe, so once this parent closes its end the test's reads can see
    // end of file.
    close(avviso);
    // Distinct statuses, 126 when the directory cannot be entered and 127 for a failed exec, reach
    // the test through fine.
    if (chdir(cartella.c_str()) != 0) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  setpgid(pid, pid);
  // A hang-up is for velmora: this parent stays to tell how it ended.
  signal(SIGHUP, SIG_IGN);
  // Sends the pid first, then the settings read back; a short write ends this parent with 125, and
  // the test's read then fails.
  if (write(avviso, &pid, sizeof pid) != sizeof pid) _exit(125);
  if (write(avviso, &t, sizeof t) != sizeof t) _exit(125);
  close(avviso);
  int stato;
  // Waits without WUNTRACED, so a stop of velmora does not end the wait, only its end does; any
  // failed waitpid is simply retried.
  while (waitpid(pid, &stato, 0) < 0) {
  }
  // Passes velmora's end on: its exit status, or 128 plus the signal that killed it.
  _exit(WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato));
}

}  // namespace

// `fatto` is asked before the deadline is checked, so it always runs at least once, and its last
// call can come just after the five seconds.
bool entrocinquesecondi(const std::function<bool()>& fatto) {
  auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    if (fatto()) return true;
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Terminale::Terminale(const std::string& cartella, const std::string& primadi, bool eco,
                     const std::function<void(struct termios&)>& regola,
                     const std::vector<std::string>& argomenti, Misura misura,
                     const Ambiente& ambiente)
    : misura_(misura) {
  // comandoper and velmora from run.h give the command line, and `argomenti` are appended after
  // it.
  std::vector<std::string> comando = comandoper(velmora());
  comando.insert(comando.end(), argomenti.begin(), argomenti.end());
  avvia(cartella, std::move(comando), primadi, eco, regola, ambiente);
}

Terminale::Terminale(const std::string& cartella, const Comando& comando, Misura misura)
    : misura_(misura) {
  // Types nothing early, leaves echo on, and makes no settings or environment changes, though
  // kAmbienteBase still applies.
  avvia(cartella, comando.parole, "", true, {}, {});
}

void Terminale::avvia(const std::string& cartella, std::vector<std::string> comando,
                      const std::string& primadi, bool eco,
                      const std::function<void(struct termios&)>& regola,
                      const Ambiente& ambiente) {
  std::vector<char*> argv;
  // argv points into the strings of `comando`, which this call owns until it returns; the child
  // uses them before exec.
  for (std::string& a : comando) argv.push_back(a.data());
  argv.push_back(nullptr);
  int avviso[2];
  if (pipe(avviso) != 0) throw std::runtime_error("pipe failed");
  // The size is given at creation, so the program sees it from its very start.
  struct winsize w = {};
  w.ws_row = static_cast<unsigned short>(misura_.righe);
  w.ws_col = static_cast<unsigned short>(misura_.colonne);
  genitore_ = forkpty(&master_, nullptr, nullptr, &w);
  if (genitore_ < 0) throw std::runtime_error("forkpty failed");
  if (genitore_ == 0) {
    close(avviso[0]);
    controllodilavoro(cartella, argv, avviso[1], eco, regola, ambiente);
  }
  // With both this write end and velmora's copy closed, the reads below get end of file instead of
  // blocking if the job-control parent dies before writing.
  close(avviso[1]);
  // Typed while the master is still blocking and before velmora's pid is known, so the bytes wait
  // in the terminal's input.
  digita(primadi);
  if (read(avviso[0], &figlio_, sizeof figlio_) != sizeof figlio_ ||
      read(avviso[0], &iniziali_, sizeof iniziali_) != sizeof iniziali_)
    throw std::runtime_error("velmora did not start");
  close(avviso[0]);
  // Non-blocking from here on, so leggi's read loop stops once nothing is left to read.
  fcntl(master_, F_SETFL, O_NONBLOCK);
}

// genitore_ is -1 once fine has run or when forkpty failed. Killing velmora makes the job-control
// parent exit, and fine then reaps it.
Terminale::~Terminale() {
  if (genitore_ > 0) {
    kill(figlio_, SIGKILL);
    fine();
  }
  if (master_ >= 0) close(master_);
}

// write may take only part of the bytes, or none, so it pauses 1 ms and retries until all are
// written.
void Terminale::digita(const std::string& tasti) {
  std::size_t fatti = 0;
  while (fatti < tasti.size()) {
    ssize_t w = write(master_, tasti.data() + fatti, tasti.size() - fatti);
    if (w > 0) fatti += static_cast<std::size_t>(w);
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void Terminale::ridimensiona(Misura nuova) {
  // Takes in pending output first, so what was written before the resize is already in schermo_
  // when the SIGWINCH response arrives.
  leggi(0);
  struct winsize w = {};
  w.ws_row = static_cast<unsigned short>(nuova.righe);
  w.ws_col = static_cast<unsigned short>(nuova.colonne);
  if (ioctl(master_, TIOCSWINSZ, &w) != 0) throw std::runtime_error("TIOCSWINSZ failed");
  misura_ = nuova;
}

void Terminale::riaggancia() {
  close(master_);
  // Setting -1 makes leggi do nothing and the destructor skip the close.
  master_ = -1;
}

// select rather than poll: macOS's poll does not take terminals.
void Terminale::leggi(int millisecondi) {
  if (master_ < 0) return;
  fd_set pronti;
  FD_ZERO(&pronti);
  FD_SET(master_, &pronti);
  // For example, 1500 ms becomes 1 s and 500000 µs.
  timeval attesa = {millisecondi / 1000, (millisecondi % 1000) * 1000};
  // A timeout (0) or an error returns with nothing read.
  if (select(master_ + 1, &pronti, nullptr, nullptr, &attesa) <= 0) return;
  char blocco[4096];
  ssize_t r;
  while ((r = read(master_, blocco, sizeof blocco)) > 0) schermo_.append(blocco, r);
}

// Each try reads for up to 15 ms, so output keeps being collected while waiting.
bool Terminale::attendifinche(const std::function<bool()>& fatto) {
  return entrocinquesecondi([&] {
    leggi(15);
    return fatto();
  });
}

// Counts non-overlapping matches in all output so far, including output from before the call, so
// waiting for a prompt that already appeared once needs volte = 2.
bool Terminale::attendi(const std::string& testo, int volte) {
  return attendifinche([&] {
    int trovati = 0;
    for (std::size_t p = schermo_.find(testo); p != std::string::npos;
         p = schermo_.find(testo, p + testo.size()))
      ++trovati;
    return trovati >= volte;
  });
}

struct termios Terminale::impostazioni() const {
  struct termios t = {};
  // If tcgetattr fails, the zeroed settings are returned.
  tcgetattr(master_, &t);
  return t;
}

bool Terminale::comeprima() const {
  struct termios t = impostazioni();
  // Compares the four flag words and the control characters; line speeds are not compared.
  return t.c_iflag == iniziali_.c_iflag && t.c_oflag == iniziali_.c_oflag &&
         t.c_cflag == iniziali_.c_cflag && t.c_lflag == iniziali_.c_lflag &&
         std::memcmp(t.c_cc, iniziali_.c_cc, sizeof t.c_cc) == 0;
}

// Goes to velmora's pid alone, not to its process group.
void Terminale::segnala(int segnale) const { kill(figlio_, segnale); }

bool Terminale::attendifermo() const {
  return entrocinquesecondi([&] {
    // Reads the third field of Linux's /proc stat, which is "T" when stopped; while the file
    // cannot be read the field stays empty and the wait goes on.
    std::ifstream stat("/proc/" + std::to_string(figlio_) + "/stat");
    std::string pid, nome, stato;
    stat >> pid >> nome >> stato;
    return stato == "T";
  });
}

bool Terminale::attendimodo(const std::function<bool(const struct termios&)>& vero) const {
  return entrocinquesecondi([&] { return vero(impostazioni()); });
}

bool Terminale::attendimodotasto() const {
  // Key mode here means both ICANON and ECHO are off.
  return attendimodo([](const struct termios& t) { return !(t.c_lflag & (ICANON | ECHO)); });
}

// Waits for the job-control parent, reading output meanwhile. After each five seconds without an
// end it kills velmora again and allows five more. It returns the parent's exit status, which
// carries 128 plus the signal; -1 only when the parent itself was killed.
int Terminale::fine() {
  int stato = 0;
  auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (waitpid(genitore_, &stato, WNOHANG) == 0) {
    leggi(10);
    if (std::chrono::steady_clock::now() > limite) {
      kill(figlio_, SIGKILL);
      limite += std::chrono::seconds(5);
    }
  }
  // Cleared so the destructor does not wait a second time.
  genitore_ = -1;
  // Takes in whatever velmora wrote just before it ended.
  leggi(0);
  return WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
}
