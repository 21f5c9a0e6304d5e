// The editor's keys as data: one table, the closed list of every key the
// line editor takes, each a key code (keys.h) and its action.  The
// terminal's own editing characters stand in it by name and are laid over
// it at run time; a key that is not in it is text (one byte) or nothing (a
// sequence).

#ifndef VELMORA_KEY_TABLE_H_
#define VELMORA_KEY_TABLE_H_

#include <cstddef>

/// The terminal's editing characters for the lines Velmora edits itself;
/// -1 for one that is disabled.
struct CaratteriRiga {
  int fineingresso = -1;    // first in a line, ends the input (VEOF)
  int cancella = -1;        // erases one character (VERASE)
  int cancellariga = -1;    // erases the line (VKILL)
  int cancellaparola = -1;  // erases the word before the cursor (VWERASE)
  int ristampa = -1;        // shows the line again (VREPRINT)
  int letterale = -1;       // takes the next byte as text (VLNEXT)
};

/// What a key does to the line.
enum class Azione {
  kNiente,          // not a key of the editor's
  kInvio,           // the line is whole
  kFineIngresso,    // first in an empty line, ends the input; elsewhere nothing
  kRistampa,        // the prompt line and the line again, under the line
  kCancellaPrima,   // erases the character before the cursor
  kCancellaRiga,    // erases from the line's start to the cursor
  kCancellaParola,  // erases the word before the cursor
  kLetterale,       // the next byte is text
  kAllInizio,       // the cursor to the line's start
  kAllaFine,        // the cursor to the line's end
  kTagliaFine,      // erases from the cursor to the line's end
  kSinistra,
  kDestra,
  kParolaSinistra,
  kParolaDestra,
  kCancellaSotto,   // erases the character at the cursor
  kSu,              // the history's previous entry
  kGiu,             // the history's next entry
  kCancellaTutto,   // erases the line
};

/// One key of the table: the key code `codice`, or, where `carattere` names
/// one of the terminal's editing characters, that character's code plus
/// `codice` (Alt and the erase character).
struct VoceTasto {
  int codice;
  int CaratteriRiga::*carattere;
  Azione azione;
};

/// The table, first match first; its `n` entries.
const VoceTasto* elencatasti(std::size_t& n);

/// The key code of the entry `t` with the terminal's characters `m` laid
/// over it; -1 where the character it names is disabled.
int codicedivoce(const VoceTasto& t, const CaratteriRiga& m);

/// What the key `codice` does, with the terminal's characters `m`.
Azione trovaazione(int codice, const CaratteriRiga& m);

#endif  // VELMORA_KEY_TABLE_H_
