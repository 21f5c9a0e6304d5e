// Tab in a file name's line that a Windows console edits itself: the
// wake-up mask makes a Tab end the console's line read, the line is
// completed (or the candidates listed under it) where the console echoed
// it, and the next read starts from the line as the Tab left it, the
// console's own editing kept.

#ifndef VELMORA_COMPLETION_WIN32_H_
#define VELMORA_COMPLETION_WIN32_H_

#include <cstddef>
#include <string>

#include <windows.h>

#include "console-platform.h"

/// UTF-16 units taken by one console read.
const DWORD kLarghiRiga = 1024;

/// The character whose bit in the wake-up mask ends a console line read
/// when it is typed, as the Command Prompt completes names.
const wchar_t kTab = L'\t';

/// A file name's line across the console reads it takes.
struct LineaFile {
  const RigaFile* riga = nullptr;
  HANDLE ingresso = INVALID_HANDLE_VALUE;
  HANDLE uscita = INVALID_HANDLE_VALUE;
  /// Writes UTF-8 text on the console where its cursor is.
  void (*scrivi)(const char* dati, std::size_t n) = nullptr;
  COORD inizio = {0, 0};     // where the console echoes the line
  bool tabvuoto = false;     // the last Tab added nothing to `testovuoto`
  std::string testovuoto;
};

/// Starts the line `r` read from the console `ingresso` echoing on `uscita`
/// at its cursor, where `scrivi` writes.
void avvialineafile(LineaFile& l, const RigaFile* r, HANDLE ingresso, HANDLE uscita,
                    void (*scrivi)(const char* dati, std::size_t n));

/// A read of a file name's line that a Tab ended: the `letti` units at
/// `dove` are the line with that Tab where the cursor was.  Puts there the
/// line that the next read starts from, written on the screen in place of
/// the console's echo, and returns its length (less than `quanti`).
DWORD completadopotab(wchar_t* dove, DWORD letti, DWORD quanti, LineaFile& l);

#endif  // VELMORA_COMPLETION_WIN32_H_
