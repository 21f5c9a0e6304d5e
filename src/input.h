// The input side of the console: keys and lines taken in order from one
// buffer over standard input (input-buffer.h), a line typed at a terminal
// edited by Velmora's own line editor (input-line.h), and the end of input.

#ifndef VELMORA_INPUT_H_
#define VELMORA_INPUT_H_

#include <cstddef>

#include "console-platform.h"

/// Thrown by every read once standard input has ended, so that no operation
/// goes on with an entry that never came.  `main` catches it.
struct FineIngresso {};

/// Starts with an empty buffer and history, for the console `p`;
/// characters are UTF-8 forms when `utf8`.
void avviaingresso(const Piattaforma& p, bool utf8);

/// Waits for one key, without echo, and returns its first byte lowercased.
/// A key that is not one byte (arrows, Alt+key, UTF-8) is never a letter.
char leggitasto();

/// Reads one line into `campo`, keeping at most `capacita` bytes; the rest of
/// the line is discarded.  `campo` must have room for `capacita` + 1 bytes.
/// At a POSIX terminal every line is edited and echoed by Velmora's own line
/// editor, typed or pasted, and only Enter ends it; a Windows console edits
/// its lines itself.
void leggiriga(char* campo, std::size_t capacita);

/// Reads one line into the whole of `campo`, keeping at most N - 1 bytes.
template <std::size_t N>
void leggiriga(char (&campo)[N]) {
  leggiriga(campo, N - 1);
}

/// Reads the name of an existing data file as leggiriga reads a line; at a
/// terminal, and in a Windows console, Tab at the line's end completes it
/// from the data files there, and a second Tab lists them when several fit.
void leggirigafile(char* campo, std::size_t capacita);

template <std::size_t N>
void leggirigafile(char (&campo)[N]) {
  leggirigafile(campo, N - 1);
}

#endif  // VELMORA_INPUT_H_
