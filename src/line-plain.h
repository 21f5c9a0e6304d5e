// The plain form of the line on the screen, for a terminal that takes no
// escape sequences (a dumb one, a script's): the line stands in one row
// that the editor never wraps, and every change is drawn with CR,
// backspaces and spaces.

#ifndef VELMORA_LINE_PLAIN_H_
#define VELMORA_LINE_PLAIN_H_

#include <string>

#include "line-cells.h"

/// Brings the row in line with `r`: typed at the end, the new text; erased
/// at the end, "\b \b" for each column; anything else, the prompt line and
/// the line again from the row's start.
void disegnapiana(const Riga& r, Vista& v, std::string& eco);

/// Writes the whole line from where the prompt line left the cursor, and
/// takes the cursor back to its place.
void ridisegnapiana(const Riga& r, Vista& v, std::string& eco);

/// The terminal's reprint: a line end, the prompt line and the line.
void ristampapiana(const Riga& r, Vista& v, std::string& eco);

/// Appends the line as the plain form shows it.
void aggiungitestopiano(const Riga& r, const Vista& v, std::string& testo);

#endif  // VELMORA_LINE_PLAIN_H_
