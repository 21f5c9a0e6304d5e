// The cells a line takes on the screen: where each character of a line
// stands (`Posto`), what is written there (`Cella`), found by one walk
// through the line (`Passo`), and how the line stands on the screen now
// (`Vista`).  Characters take the columns a terminal gives them; the line
// wraps at the screen's width.

#ifndef VELMORA_LINE_CELLS_H_
#define VELMORA_LINE_CELLS_H_

#include <cstddef>
#include <string>

#include "line-text.h"

/// A place on the screen, counted from the row where the prompt line starts.
struct Posto {
  std::size_t fila = 0;     // the row
  std::size_t colonna = 0;
};

/// How the line stands on the screen.
struct Vista {
  std::size_t larghezza = 80;
  std::size_t altezza = 24;
  std::string prompt;                 // the prompt line before the line
  Posto origine;                      // where the line starts
  unsigned char disegnati[kMaxRiga];  // the line's bytes as drawn now
  std::size_t ndisegnati = 0;
  Posto termine;                      // where the drawn line ends
  Posto cursore;                      // where the terminal's cursor is
  /// The prompt line filled its last row: until something is written, a
  /// terminal may hold its cursor in the last column or at the next row.
  bool ambiguo = false;
  /// The plain form, for a terminal that asks for no escape sequences: the
  /// line stands in one row that the editor never wraps, and changes are
  /// drawn with CR, backspaces and spaces alone.  `cursore` and `termine` then
  /// hold columns of that row, and `dopocursore` what is drawn from the
  /// cursor on.
  bool semplice = false;
  std::string dopocursore;
};

/// What is written at one place: a character's glyph, the marks over it, a
/// half of a "^X", a tab's spaces, or the padding before a wide character.
struct Cella {
  Posto posto;
  const unsigned char* testo;
  std::size_t n;
  std::size_t colonne;
  std::size_t carattere;  // where the character it draws starts in the line
  bool riempitivo;        // the padding before a wide character
};

/// The walk through the cells of a line, one character at a time.
struct Passo {
  const unsigned char* b;
  std::size_t n;
  bool utf8;
  std::size_t larghezza;
  std::size_t i;   // the next character
  Posto p;         // where its first cell goes; a full row is colonna == larghezza
  Cella coda[3];
  std::size_t ncoda = 0, dato = 0;
};

/// `p`, or the next row's start when `p` is past a full row.
Posto normalizzaposto(Posto p, std::size_t larghezza);

/// True when `a` comes before `b` on the screen.
bool precede(Posto a, Posto b);

bool coincide(Posto a, Posto b);

/// A walk through the `n` bytes at `b` on a screen `larghezza` columns
/// wide, from the character at `i`, whose first cell goes at `p`.
Passo avviapasso(const unsigned char* b, std::size_t n, bool utf8, std::size_t larghezza,
                 std::size_t i, Posto p);

/// A walk through the whole of `r` as `v` lays it out.
Passo avviapassoriga(const Riga& r, const Vista& v);

/// Lays out the cells of the character at `s.i`, as a terminal's own echo
/// would show it: a tab as spaces up to the next multiple of 8 within its
/// row, a control byte as "^X", what would disturb the screen as "?".
void calcolacelle(Passo& s);

/// Takes the walk's next cell into `c`; false past the line's end.
bool prendicella(Passo& s, Cella& c);

/// Where the character at `k` shows (past a padding), or where the line
/// ends when `k` is its length.
Posto trovaposto(const Riga& r, const Vista& v, std::size_t k);

#endif  // VELMORA_LINE_CELLS_H_
