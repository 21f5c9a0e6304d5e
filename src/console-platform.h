// The platform half of the console layer, implemented once in
// console-posix.cpp and once in console-win32.cpp.  Only console.cpp calls it.

#ifndef VELMORA_CONSOLE_PLATFORM_H_
#define VELMORA_CONSOLE_PLATFORM_H_

#include <cstddef>

/// Installs the signal handling and puts the standard streams in binary mode.
void avviapiattaforma();

/// True when standard input is a terminal.
bool ingressoterminale();

/// True when standard output is a terminal.
bool uscitaterminale();

/// Waits until standard input has at least one byte and reads up to `n`
/// bytes into `dati`.  Returns 0 at the end of input or on a failed read.
/// In a Windows console it reads in the console's own line mode and returns
/// UTF-8, at most one line at a time.
std::size_t leggiingresso(char* dati, std::size_t n);

/// True when standard input has a byte ready within `millisecondi` (0: ready
/// now).  Always false where the console reads lines itself.
bool attendiingresso(int millisecondi);

/// Writes `n` bytes to standard output.  A failure changes nothing else.
void scriviuscita(const char* dati, std::size_t n);

/// Switches the terminal to key mode (no line editing, no echo) for one key
/// read, or one line read by Velmora itself, and back.
void entramodotasto();
void escimodotasto();

/// Switches the terminal to its own line mode, with echo and editing on
/// whatever it came with, for one line read, and back.
void entramodoriga();
void escimodoriga();

/// The terminal's erase and kill characters for a line that Velmora reads
/// itself; -1 for one that is disabled.  False where the console edits every
/// line itself, so Velmora never reads a line in key mode there.
bool caratterimodifica(int& cancella, int& cancellariga);

/// The byte that, first in a line typed in a terminal, ends the input:
/// Ctrl+D on POSIX, Ctrl+Z in a Windows console.
unsigned char bytefineriga();

/// True where a line's capacity must be cut at a UTF-8 character boundary
/// (a Windows console, whose lines arrive as characters).
bool righeacaratteri();

/// Reads one key straight from the console where the platform has its own
/// key read (the Windows console); returns its first byte, or -1 when keys
/// are decoded from standard input instead.  Returns -2 at the end of input.
/// Sends out the output before it waits.
int tastonativo();

/// Clears a terminal screen by the platform's own means and returns true, or
/// returns false when the escape bytes do it.
bool pulisciconsolenativa();

#endif  // VELMORA_CONSOLE_PLATFORM_H_
