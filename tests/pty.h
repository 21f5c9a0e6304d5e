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

class Terminale {
 public:
  /// Starts velmora in `cartella`, with `argomenti` on its command line;
  /// `primadi` is typed before it starts.  The terminal echoes typed input
  /// unless `eco` is false, and has its settings changed by `regola` first,
  /// where given.
  explicit Terminale(const std::string& cartella, const std::string& primadi = "",
                     bool eco = true, const std::function<void(struct termios&)>& regola = {},
                     const std::vector<std::string>& argomenti = {});
  ~Terminale();
  Terminale(const Terminale&) = delete;
  Terminale& operator=(const Terminale&) = delete;

  /// Types `tasti`.
  void digita(const std::string& tasti);
  /// Waits until the screen output holds `testo` `volte` times in all;
  /// false after five seconds without.
  bool attendi(const std::string& testo, int volte = 1);
  /// Everything velmora wrote to the terminal so far.
  const std::string& schermo() const { return schermo_; }
  /// The terminal's settings now.
  struct termios impostazioni() const;
  /// True when the terminal's settings are those it had before velmora
  /// started.
  bool comeprima() const;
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
  void leggi(int millisecondi);

  int master_ = -1;
  pid_t genitore_ = -1;  // the job-control parent
  pid_t figlio_ = -1;    // velmora
  std::string schermo_;
  struct termios iniziali_ = {};
};

#endif  // VELMORA_TESTS_PTY_H_
