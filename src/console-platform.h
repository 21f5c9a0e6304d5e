// The platform half of the console layer, implemented once in
// console-posix.cpp and once in console-win32.cpp (with events-win32.cpp,
// and completion-console.cpp for a file name's line).  Only the console
// layer calls it, and it sends out its own output before any call that may
// wait or draw: a platform half never calls back up.

#ifndef VELMORA_CONSOLE_PLATFORM_H_
#define VELMORA_CONSOLE_PLATFORM_H_

#include <chrono>
#include <cstddef>
#include <string>

#include "key-table.h"  // CaratteriRiga

/// One key read from the console by the platform's own means.
struct Tasto {
  enum Tipo { kTasto, kFine, kNessuno };
  Tipo tipo = kNessuno;  // a key; the end of input; no key (yet)
  unsigned char primo = 0;  // a key's first byte: 0 when it has no character
  unsigned volte = 1;       // how many times it was pressed (a repeat count)
};

/// What one read of standard input brought.
struct Letti {
  enum Tipo {
    kByte,       // `n` > 0 bytes
    kFine,       // the end of input, or a failed read
    kRipresa,    // the job was continued in the foreground after a stop, or
                 // brought there while it ran: the screen wants drawing again
    kMisura,     // the terminal's size changed
    kAnnullata,  // a console line read was broken off by a Ctrl+C that is
                 // ignored: the console threw the typed text away
  };
  Tipo tipo = kFine;
  std::size_t n = 0;
};

/// A line read of the name of an existing data file, in which Tab
/// completes the name.
struct RigaFile {
  std::size_t capacita = 0;  // the bytes that the line's field keeps
  std::string prompt;        // the prompt line, written again under a listing
};

/// What the console is and can do, found once at start.
struct Piattaforma {
  bool ingressoterminale = false;  // standard input is a terminal
  bool uscitaterminale = false;    // standard output is one
  /// Lines arrive edited by the console itself, as characters: a line's
  /// capacity is cut at a UTF-8 character boundary (a Windows console).
  /// Otherwise Velmora edits every line typed at the terminal.
  bool righeacaratteri = false;
  CaratteriRiga caratteri;
  /// The terminal asks for plain output (on POSIX, TERM unset, empty or
  /// "dumb"): no escape sequence is written to it.
  bool semplice = false;
  /// The terminal says its characters are UTF-8 (IUTF8).
  bool iutf8 = false;
  /// Where the platform reads keys itself (a Windows console): waits for
  /// one key, never returning kNessuno.  Null when keys are decoded from
  /// standard input.
  Tasto (*leggitastonativo)() = nullptr;
  /// Where the platform clears the screen itself: does it.  Null when the
  /// escape bytes do it.
  void (*pulisci)() = nullptr;
  /// Where standard input is a terminal and standard output is not: writes
  /// the echo of typed text straight to the terminal.  Null otherwise.
  void (*eco)(const char* dati, std::size_t n) = nullptr;
  /// Where the terminal tells its size: its rows and columns (0 when it
  /// does not say).  Null otherwise.
  void (*dimensioni)(std::size_t& righe, std::size_t& colonne) = nullptr;
  /// Where the console edits its lines itself and shows Velmora's output (a
  /// Windows console, standard output the console too): reads as
  /// leggiingresso does, for a line that is the name of an existing data
  /// file `r` describes.  In a line this read begins, Tab completes the
  /// name that stands before the cursor as far as the data files agree, and
  /// what stood after the cursor goes; a Tab right after a Tab, with nothing
  /// more to add, lists them under the line when several fit, then writes
  /// the prompt and the line again; the console's own editing stays.  A Tab
  /// is never text (a Windows file name never holds one).  Null otherwise:
  /// such a line is read by leggiingresso.
  Letti (*leggirigacompletando)(char* dati, std::size_t n, const RigaFile& r) = nullptr;
  /// The time now, by which the waits of a key's bytes and of what belongs
  /// to a CR are measured: the same clock as attendiingresso's waits.  Null:
  /// the steady clock (a scripted console keeps a clock of its own).
  std::chrono::steady_clock::time_point (*ora)() = nullptr;
};

/// Installs the signal handling, puts the standard streams in binary mode,
/// puts a terminal in Velmora's mode until exit, and tells what the console
/// is.
Piattaforma avviapiattaforma();

/// Waits until standard input has at least one byte and reads up to `n`
/// bytes into `dati`.  In a Windows console it reads in the console's own
/// line mode and returns UTF-8, at most one line at a time.
Letti leggiingresso(char* dati, std::size_t n);

/// True when standard input has a byte ready within `millisecondi` (0: ready
/// now).  Always false where the console reads lines itself.
bool attendiingresso(int millisecondi);

/// Writes `n` bytes to standard output.  A failure changes nothing else.
void scriviuscita(const char* dati, std::size_t n);

/// Writes the session's last `n` bytes to standard output, as scriviuscita
/// does, and gives the console back as found, for good.  Where standard
/// output is the terminal held in Velmora's mode, the bytes that end the
/// mode's marking of pastes go out in the same write.
void chiudiconsole(const char* dati, std::size_t n);

#endif  // VELMORA_CONSOLE_PLATFORM_H_
