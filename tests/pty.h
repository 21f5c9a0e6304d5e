// Drives the built binary inside a pseudo-terminal, as a shell's foreground
// job: a small job-control parent sits between the test and velmora, so that
// a stop really stops it.

#ifndef VELMORA_TESTS_PTY_H_
#define VELMORA_TESTS_PTY_H_

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>
#include <termios.h>

/// Asks `fatto` every few milliseconds until it holds; false when it still
/// does not after five seconds.
bool entrocinquesecondi(const std::function<bool()>& fatto);

/// A terminal's size in character cells.
struct Misura {
  int righe = 24;
  int colonne = 80;
};

/// A command run in the terminal instead of velmora.
struct Comando {
  std::vector<std::string> parole;
};

/// Changes to the environment of the program a terminal starts: "NAME=value"
/// sets NAME, a bare "NAME" unsets it.  Every terminal starts its program
/// with LC_ALL=C.UTF-8 (LC_CTYPE and LANG unset) and TERM=xterm, the
/// terminal libvterm shows, whatever the tests' own environment holds; a
/// test's changes come after those.  Every signal is at its default and
/// none is blocked, as a shell's foreground job starts.
using Ambiente = std::vector<std::string>;

class Terminale {
 public:
  /// Starts velmora in `cartella`, with `argomenti` on its command line;
  /// `primadi` is typed before it starts.  The terminal echoes typed input
  /// unless `eco` is false, and has its settings changed by `regola` first,
  /// where given.  The terminal is `misura` big; velmora's environment has
  /// the changes `ambiente`.
  explicit Terminale(const std::string& cartella, const std::string& primadi = "",
                     bool eco = true, const std::function<void(struct termios&)>& regola = {},
                     const std::vector<std::string>& argomenti = {}, Misura misura = {},
                     const Ambiente& ambiente = {});
  /// Starts `comando` in `cartella` instead of velmora, as the foreground
  /// job; the terminal echoes.
  Terminale(const std::string& cartella, const Comando& comando, Misura misura = {});
  ~Terminale();
  Terminale(const Terminale&) = delete;
  Terminale& operator=(const Terminale&) = delete;

  /// Types `tasti`.
  void digita(const std::string& tasti);
  /// Waits until the screen output holds `testo` `volte` times in all;
  /// false after five seconds without.
  bool attendi(const std::string& testo, int volte = 1);
  /// Waits until `fatto` holds, reading what velmora writes meanwhile;
  /// false after five seconds without.
  bool attendifinche(const std::function<bool()>& fatto);
  /// Everything velmora wrote to the terminal so far.
  const std::string& schermo() const { return schermo_; }
  /// The terminal's settings now.
  struct termios impostazioni() const;
  /// True when the terminal's settings are those it had before velmora
  /// started.
  bool comeprima() const;
  /// The terminal's size.
  Misura misura() const { return misura_; }
  /// Takes in what velmora wrote so far, then gives the terminal the size
  /// `nuova`: the kernel sends SIGWINCH to velmora's job.
  void ridimensiona(Misura nuova);
  /// Closes the terminal's master side: a hang-up.
  void riaggancia();
  /// Sends `segnale` to velmora.
  void segnala(int segnale) const;
  /// Waits until velmora is stopped; false after five seconds.
  bool attendifermo() const;
  /// Waits until the terminal's settings satisfy `vero`; false after five
  /// seconds.
  bool attendimodo(const std::function<bool(const struct termios&)>& vero) const;
  /// Waits until the terminal is in key mode; false after five seconds.
  bool attendimodotasto() const;
  /// Waits for velmora to end: its exit status, or 128 + the signal.
  int fine();

 private:
  void avvia(const std::string& cartella, std::vector<std::string> comando,
             const std::string& primadi, bool eco,
             const std::function<void(struct termios&)>& regola, const Ambiente& ambiente);
  void leggi(int millisecondi);

  int master_ = -1;
  pid_t genitore_ = -1;  // the job-control parent
  pid_t figlio_ = -1;    // velmora, or the command started instead
  std::string schermo_;
  struct termios iniziali_ = {};
  Misura misura_;
};

#endif  // VELMORA_TESTS_PTY_H_
