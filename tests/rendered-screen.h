// The screen that a terminal shows of what velmora writes to a
// pseudo-terminal: every byte goes into libvterm's screen, of the
// terminal's size, and a test asks for the rows and the cursor as a user
// sees them.

#ifndef VELMORA_TESTS_RENDERED_SCREEN_H_
#define VELMORA_TESTS_RENDERED_SCREEN_H_

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "pty.h"
#include "tempdir.h"

struct VTerm;
struct VTermScreen;

/// Where the cursor stands, counted from 0.
struct Cursore {
  int riga = 0;
  int colonna = 0;
  bool operator==(const Cursore& altro) const {
    return riga == altro.riga && colonna == altro.colonna;
  }
  bool operator!=(const Cursore& altro) const { return !(*this == altro); }
};

std::ostream& operator<<(std::ostream& o, const Cursore& c);

/// The header and the file-name prompt of the listing, as a terminal 40
/// columns wide shows them: the prompt's last row ends in its space.
const std::vector<std::string>& testanomefile40();

/// The header as a terminal 37 columns wide shows it, from its title's row
/// on: the title's second tab stops at 32, and its end wraps.
const std::vector<std::string>& testa37();

class SchermoReso {
 public:
  /// An empty screen of `misura`, written to with `scrivi`.
  explicit SchermoReso(Misura misura = {});
  /// The screen of `terminale`, of its size: it takes in everything the
  /// program in the terminal writes, from its start.
  explicit SchermoReso(Terminale& terminale);
  ~SchermoReso();
  SchermoReso(const SchermoReso&) = delete;
  SchermoReso& operator=(const SchermoReso&) = delete;

  /// Writes `byte` to the screen, as a program writes them to a terminal.
  void scrivi(const std::string& byte);
  /// The text of row `r`: the UTF-8 of its cells from the left, a wide
  /// character once, combining marks kept with their character, blanks at
  /// the end left out.
  std::string riga(int r) const;
  /// Every row, from the top.
  std::vector<std::string> righe() const;
  /// `quante` rows from row `prima`.
  std::vector<std::string> righe(int prima, int quante) const;
  /// The first row that holds `testo`, or -1.
  int rigacon(const std::string& testo) const;
  /// Whether a row holds `testo`.
  bool mostra(const std::string& testo) const { return rigacon(testo) >= 0; }
  Cursore cursore() const;
  Misura misura() const { return misura_; }
  /// Gives the terminal and this screen the size `nuova` together; what was
  /// written before is taken in at the old size.  The kernel sends SIGWINCH
  /// to the terminal's job.
  void ridimensiona(Misura nuova);
  /// Waits until `vero` holds for the screen as the program has drawn it
  /// so far; false after five seconds without.
  bool attendi(const std::function<bool(const SchermoReso&)>& vero);
  /// Waits until a row holds `testo`.
  bool attenditesto(const std::string& testo);
  /// The screen for a failure message: each row numbered and between bars,
  /// then the cursor.
  std::string stampa() const;

 private:
  void aggiorna() const;

  Terminale* terminale_ = nullptr;
  mutable std::size_t presi_ = 0;  // bytes of the terminal's output taken in
  Misura misura_;
  VTerm* vt_ = nullptr;
  VTermScreen* schermo_ = nullptr;
};

/// Velmora started in a folder of its own, in a terminal of `misura`, with
/// the changes `ambiente` to its environment, and the screen that the
/// terminal shows.
struct Sessione {
  CartellaTemporanea dir;
  Terminale t;
  SchermoReso s;
  explicit Sessione(Misura misura = {}, const Ambiente& ambiente = {})
      : t(dir.percorso(), "", true, {}, {}, misura, ambiente), s(t) {}
};

#endif  // VELMORA_TESTS_RENDERED_SCREEN_H_
