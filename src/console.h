// The console operations that every screen is built from: the start, the
// header and the pause, here, and with them the output (screen.h) and the
// reads (input.h).
//
// Output goes through one buffer that leaves in a single write whenever
// Velmora waits for input.  Input (keys and lines) comes from one buffer of
// our own over standard input, so typed-ahead and piped input stay in order.
// Keys are told apart by the key grammar (keys.h), lines typed at a
// terminal are edited by the line editor (editor.h), and what differs between
// POSIX and Windows is behind console-platform.h.  A terminal's screen is
// remembered since its last clear, and drawn again after a stop.

#ifndef VELMORA_CONSOLE_H_
#define VELMORA_CONSOLE_H_

#include "input.h"
#include "screen.h"

/// Sets up the console (signals, binary standard streams) and empties both
/// buffers.  Call once before anything else.
void avviaconsole();

/// Clears the screen and draws the two header lines.
void inizio();

/// Shows the pause prompt and waits for one key.  At the end of input it
/// still writes the line break, then throws FineIngresso.
void pausa();

#endif  // VELMORA_CONSOLE_H_
