// The line editor: a line typed at a terminal, as its bytes and a cursor
// among them (`Riga`), and how it stands on the screen (`Vista`), kept
// apart, so that every change is drawn by one function that brings what is
// drawn in line with what the line holds.  Characters are whole (a base
// character with the combining marks after it) and take the columns a
// terminal gives them; the line wraps at the screen's width after its
// prompt line, and the cursor is never left in the last column after
// writing there, where terminals disagree on where the next character goes.
// For a terminal that takes no escape sequences (a dumb one, a script's) the
// line is drawn in a plain form instead, in one row with CR, backspaces and
// spaces.
// The console layer feeds it the bytes and keys typed, and writes out what
// it hands back, one write per key.

#ifndef VELMORA_RIGA_H_
#define VELMORA_RIGA_H_

#include <cstddef>
#include <string>

/// The terminal's editing characters for the lines Velmora edits itself;
/// -1 for one that is disabled.
struct CaratteriRiga {
  int fine = -1;            // first in a line, ends the input (VEOF)
  int cancella = -1;        // erases one character (VERASE)
  int cancellariga = -1;    // erases the line (VKILL)
  int cancellaparola = -1;  // erases the word before the cursor (VWERASE)
  int ristampa = -1;        // shows the line again (VREPRINT)
  int letterale = -1;       // takes the next byte as text (VLNEXT)
};

/// The most bytes a line keeps while it is edited; more are dropped.
const std::size_t kMaxRiga = 4095;

/// A line being edited: its bytes as typed and the cursor among them.
struct Riga {
  unsigned char byte[kMaxRiga];
  std::size_t n = 0;
  std::size_t cursore = 0;     // where the next character goes: a character's start
  unsigned char iniziato[4];   // a UTF-8 form begun, not yet whole
  std::size_t niniziato = 0;
  bool letterale = false;      // the next byte is text, whatever it is
  bool utf8 = false;           // characters are UTF-8 forms, not bytes
  std::size_t voce = 0;        // the history entry shown; past the newest: the line typed
  std::string battuta;         // the line typed, kept while an older one is shown
};

/// A place on the screen, counted from the row where the prompt line starts.
struct Posto {
  std::size_t riga = 0;
  std::size_t colonna = 0;
};

/// How the line stands on the screen.
struct Vista {
  std::size_t larghezza = 80;
  std::size_t altezza = 24;
  std::string prompt;                 // the prompt line before the line
  Posto inizio;                       // where the line starts
  unsigned char disegnati[kMaxRiga];  // the line's bytes as drawn now
  std::size_t ndisegnati = 0;
  Posto fine;                         // where the drawn line ends
  Posto cursore;                      // where the terminal's cursor is
  /// The prompt line filled its last row: until something is written, a
  /// terminal may hold its cursor in the last column or at the next row.
  bool ambiguo = false;
  /// The plain form, for a terminal that asks for no escape sequences: the
  /// line stands in one row that the editor never wraps, and changes are
  /// drawn with CR, backspaces and spaces alone.  `cursore` and `fine` then
  /// hold columns of that row, and `dopocursore` what is drawn from the
  /// cursor on.
  bool semplice = false;
  std::string dopocursore;
};

/// What a key did to the line.
enum class EsitoRiga {
  kAvanti,        // editing goes on
  kFineRiga,      // Enter: the line is whole
  kFineIngresso,  // the end-of-input character, first in an empty line
};

/// Starts an empty line after `prompt` (what the screen's current row
/// holds before it) on a screen of `larghezza` columns and `altezza` rows
/// (0: 80 and 24).  Only when the prompt filled its last row is something
/// appended to `eco`: what takes the cursor out of the last column to the
/// next row's start.
void iniziariga(Riga& r, Vista& v, const std::string& prompt, std::size_t larghezza,
                std::size_t altezza, bool utf8, std::string& eco);

/// Takes the byte `c` typed into the line and appends to `eco` what brings
/// the screen in line with it: text at the cursor, the terminal's editing
/// characters, Ctrl+A, Ctrl+E and Ctrl+K, Enter (CR or LF: the cursor goes
/// past the line's end, then a line end).
EsitoRiga modificariga(Riga& r, Vista& v, unsigned char c, const CaratteriRiga& m,
                       std::string& eco);

/// Takes a key of `n` > 1 bytes or a lone ESC (`p[0]` is ESC): the cursor
/// keys, Home, End, Delete, word moves, Alt+Backspace, Up and Down through
/// the history, Esc (erases the line); any other key does nothing.
void tastoriga(Riga& r, Vista& v, const unsigned char* p, std::size_t n,
               const CaratteriRiga& m, std::string& eco);

/// Puts `testo` in place of the line, the cursor at its end, and draws it.
void rimpiazzariga(Riga& r, Vista& v, const std::string& testo, std::string& eco);

/// Moves the cursor past the line's end and writes a line end, as Enter
/// does, so that what follows stands under the line.
void chiudivista(Vista& v, std::string& eco);

/// After the screen was cleared and everything up to the prompt line
/// written again (a stop, a resize): draws the line afresh after `prompt` at
/// the new size, with the cursor where it was in the line.
void ridisegnariga(Riga& r, Vista& v, const std::string& prompt, std::size_t larghezza,
                   std::size_t altezza, std::string& eco);

/// Appends the line as it stands drawn on the screen (tabs as the spaces
/// they took, a wide character's padding), as a redraw must write it.
void testodisegnato(const Riga& r, const Vista& v, std::string& testo);

/// Forgets every line entered: the history of Up and Down starts empty.
void dimenticacronologia();

#endif  // VELMORA_RIGA_H_
