// Lines: the line editor, which tells what each byte typed into a line
// does to the line and to the screen, as a terminal's own line editing
// would, by whole characters (a base character with its combining marks)
// and their columns; and the field a line read is stored into.  The console
// layer feeds them the bytes of its input buffer one by one and writes out
// the echo handed back.

#ifndef VELMORA_RIGA_H_
#define VELMORA_RIGA_H_

#include <cstddef>
#include <string>

#include "console-platform.h"  // CaratteriRiga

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

/// True when the terminal's characters are UTF-8: from the locale named by
/// the first set and non-empty of LC_ALL, LC_CTYPE and LANG ("UTF-8" or
/// "utf8" in any case: yes; another: no), and when none is, or it is "C" or
/// "POSIX", from the terminal's own word, `iutf8`.
bool caratteriutf8(const char* lcall, const char* lctype, const char* lang, bool iutf8);

/// Starts an empty line whose echo begins at screen column `colonna`.
void iniziariga(Riga& r, std::size_t colonna, bool utf8);

/// Takes the byte `c` into `r` and appends its echo, or the erasing of an
/// echo, to `eco`.  Enter (CR or LF) appends "\n".
EsitoRiga modificariga(Riga& r, unsigned char c, const CaratteriRiga& m, std::string& eco);

/// Appends the echo of what the line keeps, afresh from its start column.
void riecheggia(Riga& r, std::string& eco);

/// A line being stored into a caller's field: at most `capacita` bytes of
/// its text are kept, up to a NUL.
struct Campo {
  char* testo;
  std::size_t capacita;
  std::size_t n = 0;
  bool cr = false;       // a "\r" waits to see whether the line ends after it
  bool nul = false;      // a NUL byte ended the text
  bool tagliato = false; // bytes were dropped for the capacity
};

/// Takes a byte of a line read as it came (piped, or from a console that
/// edits its lines): a "\r" right before the line end goes.
void aggiungibyte(Campo& f, char c);

/// Takes a byte of a line that Velmora edited, which holds the bytes as
/// typed.
void aggiungitesto(Campo& f, char c);

/// Ends the field with a NUL; `acaratteri` where lines arrive as characters,
/// whose capacity must not cut one in two: a character cut is dropped whole.
void chiudicampo(Campo& f, bool acaratteri);

#endif  // VELMORA_RIGA_H_
