// The line editor: a line typed at a terminal, as its text (`Riga`,
// line-text.h) and how it stands on the screen (`Vista`, line-cells.h), kept
// apart, so that every change is drawn by one function that brings what is
// drawn in line with what the line holds (line-draw.h; for a terminal that
// takes no escape sequences, line-plain.h).  What each key does is the
// table of key-table.h; the lines entered are the history's (history.h).
// The console layer feeds it the bytes and keys typed, and writes out what
// it hands back, one write per key.

#ifndef VELMORA_EDITOR_H_
#define VELMORA_EDITOR_H_

#include <cstddef>
#include <string>

#include "history.h"
#include "key-table.h"
#include "line-cells.h"
#include "line-draw.h"
#include "line-text.h"

/// What a key did to the line.
enum class EsitoRiga {
  kAvanti,        // editing goes on
  kFineRiga,      // Enter: the line is whole
  kFineIngresso,  // the end-of-input character, first in an empty line
};

/// Starts an empty line after `prompt` (what the screen's current row
/// holds before it) on a screen of `larghezza` columns and `altezza` rows
/// (0: 80 and 24), Up and Down going through `c`.  Only when the prompt
/// filled its last row is something appended to `eco`: what takes the
/// cursor out of the last column to the next row's start.
void iniziariga(Riga& r, Vista& v, const Cronologia& c, const std::string& prompt,
                std::size_t larghezza, std::size_t altezza, bool utf8, std::string& eco);

/// Takes the byte `c` typed into the line and appends to `eco` what brings
/// the screen in line with it: text at the cursor, the terminal's editing
/// characters, Ctrl+A, Ctrl+E and Ctrl+K, Enter (CR or LF: the line goes
/// into `h`, the cursor past the line's end, then a line end).
EsitoRiga modificariga(Riga& r, Vista& v, Cronologia& h, unsigned char c,
                       const CaratteriRiga& m, std::string& eco);

/// Takes a key of `n` > 1 bytes or a lone ESC (`p[0]` is ESC): the cursor
/// keys, Home, End, Delete, word moves, Alt+Backspace, Up and Down through
/// `h`, Esc (erases the line); any other key does nothing.
void tastoriga(Riga& r, Vista& v, const Cronologia& h, const unsigned char* p, std::size_t n,
               const CaratteriRiga& m, std::string& eco);

/// Puts `testo` in place of the line, the cursor at its end, and draws it.
void rimpiazzariga(Riga& r, Vista& v, const std::string& testo, std::string& eco);

#endif  // VELMORA_EDITOR_H_
