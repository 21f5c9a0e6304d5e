// The platform half of the console layer, implemented once in
// console-posix.cpp and once in console-win32.cpp (with eventi-win32.cpp).
// Only console.cpp calls it, and it sends out its own output before any call
// that may wait or draw: a platform half never calls back up.

#ifndef VELMORA_CONSOLE_PLATFORM_H_
#define VELMORA_CONSOLE_PLATFORM_H_

#include <cstddef>

/// One key read from the console by the platform's own means.
struct Tasto {
  enum Tipo { kTasto, kFine, kNessuno };
  Tipo tipo = kNessuno;  // a key; the end of input; no key (yet)
  unsigned char primo = 0;  // a key's first byte: 0 when it has no character
  unsigned volte = 1;       // how many times it was pressed (a repeat count)
};

/// What the console is and can do, found once at start.
struct Piattaforma {
  bool ingressoterminale = false;  // standard input is a terminal
  bool uscitaterminale = false;    // standard output is one
  /// Lines arrive edited by the console itself, as characters: a line's
  /// capacity is cut at a UTF-8 character boundary (a Windows console).
  bool righeacaratteri = false;
  /// Velmora may edit, in key mode, a line typed ahead, with these erase
  /// and kill characters (-1: disabled).
  bool righeproprie = false;
  int cancella = -1;
  int cancellariga = -1;
  /// The byte that, first in a line typed at the terminal, ends the input:
  /// Ctrl+D on POSIX, Ctrl+Z in a Windows console.
  unsigned char fineriga = 0x04;
  /// Where the platform reads keys itself (a Windows console): waits for
  /// one key, never returning kNessuno.  Null when keys are decoded from
  /// standard input.
  Tasto (*leggitasto)() = nullptr;
  /// Where the platform clears the screen itself: does it.  Null when the
  /// escape bytes do it.
  void (*pulisci)() = nullptr;
};

/// Installs the signal handling, puts the standard streams in binary mode
/// and tells what the console is.
Piattaforma avviapiattaforma();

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

/// The terminal's modes: as found at start; key mode (no line editing, no
/// echo) for one key read, or one line that Velmora edits itself; the
/// terminal's own line mode, with its echo and editing on whatever it came
/// with, for one line read.
enum class Modo { kTrovato, kTasto, kRiga };

/// Puts the terminal in `modo`.  Nothing when standard input is no terminal.
void modoterminale(Modo modo);

#endif  // VELMORA_CONSOLE_PLATFORM_H_
