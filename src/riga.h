// The line editor, which tells what each byte typed into a line does to the
// line and to the screen, as a terminal's own line editing would, by whole
// characters (a base character with its combining marks) and their
// columns.  The console layer feeds it the bytes of its input buffer one by
// one and writes out the echo handed back.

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

/// A line being edited: its bytes as typed, and per byte how it shows.
struct Riga {
  unsigned char byte[kMaxRiga];
  unsigned char segno[kMaxRiga];  // a character's start, its columns, its echo
  std::size_t n = 0;
  unsigned char iniziato[4];  // a UTF-8 form begun, not yet whole
  std::size_t niniziato = 0;
  bool letterale = false;      // the next byte is text, whatever it is
  bool utf8 = false;           // characters are UTF-8 forms, not bytes
  std::size_t colonna0 = 0;    // the screen column where the line starts
  std::size_t colonna = 0;     // where the next echo lands
};

/// What a byte did to the line.
enum class EsitoRiga {
  kAvanti,       // editing goes on
  kFineRiga,     // Enter: the line is whole
  kFineIngresso, // the end-of-input character, first in an empty line
  kRistampa,     // the line is to be shown again under the prompt: the
                 // caller writes a line end and the prompt, then riecheggia
};

/// Starts an empty line whose echo begins at screen column `colonna`.
void iniziariga(Riga& r, std::size_t colonna, bool utf8);

/// Takes the byte `c` into `r` and appends its echo, or the erasing of an
/// echo, to `eco`.  Enter (CR or LF) appends "\n".
EsitoRiga modificariga(Riga& r, unsigned char c, const CaratteriRiga& m, std::string& eco);

/// Appends the echo of what the line keeps, afresh from its start column.
void riecheggia(Riga& r, std::string& eco);

#endif  // VELMORA_RIGA_H_
