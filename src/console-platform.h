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
std::size_t leggiingresso(char* dati, std::size_t n);

/// True when standard input has a byte ready within `millisecondi`.
bool attendiingresso(int millisecondi);

/// Writes `n` bytes to standard output.  A failure changes nothing else.
void scriviuscita(const char* dati, std::size_t n);

/// Switches the terminal to key mode (no line editing, no echo) for one key
/// read, and back.
void entramodotasto();
void escimodotasto();

/// Reads one key straight from the console where the platform has its own
/// key read (the Windows console); returns its first byte, or -1 when keys
/// are decoded from standard input instead.  Returns -2 at the end of input.
/// Sends out the output before it waits.
int tastonativo();

/// Clears a terminal screen by the platform's own means and returns true, or
/// returns false when the escape bytes do it.
bool pulisciconsolenativa();

#endif  // VELMORA_CONSOLE_PLATFORM_H_
