// The line editor: what each byte typed into a line does to the line and
// to the screen.  The console layer feeds it the bytes of its input buffer
// one by one and writes out the echo it hands back.

#ifndef VELMORA_RIGA_H_
#define VELMORA_RIGA_H_

#include <cstddef>
#include <string>

/// The longest line that Velmora edits itself, as a terminal's own line
/// discipline allows; bytes past it are dropped.
const std::size_t kMaxRiga = 4095;

/// The terminal's editing characters; -1 for one that is disabled.
struct CaratteriRiga {
  int cancella = -1;      // erases one character
  int cancellariga = -1;  // erases the whole line
  int fine = -1;          // first in a line, ends the input
};

/// A line being edited: its bytes, and the screen columns that the echo of
/// each took.
struct Riga {
  unsigned char byte[kMaxRiga];
  unsigned char colonne[kMaxRiga];
  std::size_t n = 0;
  std::size_t colonna = 0;  // where the next echo lands on the screen
};

/// What a byte did to the line.
enum class EsitoRiga { kAvanti, kFineRiga, kFineIngresso };

/// Starts an empty line whose echo begins at screen column `colonna`.
void iniziariga(Riga& r, std::size_t colonna);

/// Takes the byte `c` into `r` and appends its echo, or the erasing of an
/// echo, to `eco`.  Returns kFineRiga at the line end, whose echo "\n" is
/// appended, and kFineIngresso for the end-of-input byte first in a line.
EsitoRiga modificariga(Riga& r, unsigned char c, const CaratteriRiga& m, std::string& eco);

#endif  // VELMORA_RIGA_H_
