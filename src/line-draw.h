// Drawing the line on the screen.  Every change is drawn by one function
// that brings what is drawn in line with what the line holds; the line
// wraps at the screen's width after its prompt line, and the cursor is
// never left in the last column after writing there, where terminals
// disagree on where the next character goes.  A `Vista` in the plain form
// is drawn by line-plain.h instead.

#ifndef VELMORA_LINE_DRAW_H_
#define VELMORA_LINE_DRAW_H_

#include <cstddef>
#include <string>

#include "line-cells.h"

/// Sets the screen's size (0: 80 columns, 24 rows) and lays the prompt line
/// out at it, with no line drawn yet.  Only when the prompt filled its last
/// row is something appended to `eco`: what takes the cursor out of the
/// last column to the next row's start.
void disponivista(Vista& v, const std::string& prompt, std::size_t larghezza,
                  std::size_t altezza, bool utf8, std::string& eco);

/// Brings the screen in line with the line, the cursor last; a key that
/// changed nothing writes nothing.
void disegnariga(const Riga& r, Vista& v, std::string& eco);

/// The terminal's reprint: the prompt line and the line again, under the line.
void ristampariga(const Riga& r, Vista& v, std::string& eco);

/// Moves the cursor past the line's end and writes a line end, as Enter
/// does, so that what follows stands under the line.
void chiudivista(Vista& v, std::string& eco);

/// After the screen was cleared and everything up to the prompt line
/// written again (a stop, a resize): draws the line afresh after `prompt` at
/// the new size, with the cursor where it was in the line.
void ridisegnariga(const Riga& r, Vista& v, const std::string& prompt, std::size_t larghezza,
                   std::size_t altezza, std::string& eco);

/// Appends the line as it stands drawn on the screen (tabs as the spaces
/// they took, a wide character's padding), as a redraw must write it.
void testodisegnato(const Riga& r, const Vista& v, std::string& testo);

#endif  // VELMORA_LINE_DRAW_H_
