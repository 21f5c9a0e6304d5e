// The screen side of the console: one output buffer that leaves in a single
// write whenever Velmora waits, what was put on a terminal's screen since
// its last clear (so that a stop or a resize can draw it again), and the
// echo of typed text, which goes where the terminal's own echo would have
// gone.

#ifndef VELMORA_SCREEN_H_
#define VELMORA_SCREEN_H_

#include <cstddef>
#include <string>

#include "console-platform.h"

/// Starts with an empty screen, for the console `p`.
void avviaschermo(const Piattaforma& p);

/// Appends `testo`, one of Velmora's own texts, to the output unchanged.
void scrivi(const char* testo);

/// Appends `testo`, which came from outside Velmora (a field of a data file,
/// a typed file name), as it may be shown: each control byte and each byte
/// outside well-formed UTF-8 becomes "?", and so does each C1 control and
/// each character that would reorder the text after it on the screen.
void scriviesterno(const char* testo);

/// Sends out everything written so far, in one write call.
void svuotauscita();

/// Sends out everything written so far as the session's last write, and
/// gives the console back as found: on a terminal, what ends Velmora's
/// mode goes out in the same write.
void chiudiuscita();

/// At a terminal, sends out what was written so far, so that it is on the
/// screen while Velmora waits for something else than input (a lock).
/// Piped output waits for the next read, as ever.
void svuotaaterminale();

/// Clears the screen: escape bytes in a terminal, a form feed when piped
/// or in a terminal that asks for plain output.
void pulisci();

/// Appends Velmora's own bytes to the output, remembering them for a redraw.
void aggiungiuscita(const char* dati, std::size_t n);

/// Remembers bytes as now shown on the screen without writing them (a line
/// typed, once it is whole).
void annotaschermo(const char* dati, std::size_t n);

/// Appends the echo of typed text: to the output when standard output is
/// the terminal, otherwise straight to the terminal; never into a standard
/// output that is not one.
void echeggia(const std::string& eco);

/// True when the line editor draws on standard output, after Velmora's own
/// text (otherwise its echo goes to the terminal alone).
bool ecoinuscita();

/// The current prompt line: what was written since the last line end or
/// clear-screen (nothing when standard output is not the terminal).
std::string rigacorrente();

/// When standard output is the terminal: a clear-screen and what the screen
/// held up to the read in progress (for a terminal that asks for plain
/// output, the current prompt line alone); true when it was written.
bool ridisegnaschermo();

/// Sends the output out first when it has grown large, so that a long
/// piped session holds flat memory.
void svuotasegrande();

#endif  // VELMORA_SCREEN_H_
