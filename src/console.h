// The console operations that every screen is built from.
//
// Output goes through one buffer that leaves in a single write whenever
// Velmora waits for input.  Input (keys and lines) comes from one buffer of
// our own over standard input, so typed-ahead and piped input stay in order.
// Keys are told apart by the key grammar (tasti.h), lines typed at a
// terminal are edited by the line editor (riga.h), and what differs between
// POSIX and Windows is behind console-platform.h.  A terminal's screen is
// remembered since its last clear, and drawn again after a stop.

#ifndef VELMORA_CONSOLE_H_
#define VELMORA_CONSOLE_H_

#include <cstddef>

/// Thrown by every read once standard input has ended, so that no operation
/// goes on with an entry that never came.  `main` catches it.
struct FineIngresso {};

/// Sets up the console (signals, binary standard streams) and empties both
/// buffers.  Call once before anything else.
void avviaconsole();

/// Appends `testo`, one of Velmora's own texts, to the output unchanged.
void scrivi(const char* testo);

/// Appends `testo`, which came from outside Velmora (a field of a data file,
/// a typed file name), as it may be shown: each control byte and each byte
/// outside well-formed UTF-8 becomes "?", and so does each C1 control and
/// each character that would reorder the text after it on the screen.
void scriviesterno(const char* testo);

/// Sends out everything written so far, in one write call.
void svuotauscita();

/// At a terminal, sends out what was written so far, so that it is on the
/// screen while Velmora waits for something else than input (a lock).
/// Piped output waits for the next read, as ever.
void svuotaaterminale();

/// Clears the screen: escape bytes in a terminal, a form feed when piped
/// or in a terminal that asks for plain output.
void pulisci();

/// Clears the screen and draws the two header lines.
void inizio();

/// Shows the pause prompt and waits for one key.  At the end of input it
/// still writes the line break, then throws FineIngresso.
void pausa();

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

#endif  // VELMORA_CONSOLE_H_
