// The field a line read is stored into: at most its capacity of the line's
// bytes, up to a NUL, with what belongs to a line end left out.

#ifndef VELMORA_FIELD_H_
#define VELMORA_FIELD_H_

#include <cstddef>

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

#endif  // VELMORA_FIELD_H_
