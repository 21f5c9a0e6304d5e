// The input side of the console: one buffer over standard input from which
// keys and lines are taken in order, the end of input, the rules for line
// ends (what belongs to a CR, a paste's runs of line ends), the markers of a
// paste, the keys told apart by the key grammar, the lines typed at a terminal fed to the
// line editor, and the field a line is stored into.

#ifndef VELMORA_INGRESSO_H_
#define VELMORA_INGRESSO_H_

#include <cstddef>

#include "console-platform.h"

/// Starts with an empty buffer and history, for the console `p`;
/// characters are UTF-8 forms when `utf8`.
void avviaingresso(const Piattaforma& p, bool utf8);

/// True when the terminal's characters are UTF-8: from the locale named by
/// the first set and non-empty of LC_ALL, LC_CTYPE and LANG ("UTF-8" or
/// "utf8" in any case: yes; another: no), and when none is, or it is "C" or
/// "POSIX", from the terminal's own word, `iutf8`.
bool caratteriutf8(const char* lcall, const char* lctype, const char* lang, bool iutf8);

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

#endif  // VELMORA_INGRESSO_H_
