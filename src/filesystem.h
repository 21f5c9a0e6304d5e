// The file system as data files need it: what a name holds, creating,
// emptying and appending under a lock between writers, and reading in
// blocks.  Implemented in filesystem-posix.cpp and filesystem-win32.cpp over
// the few calls of filesystem-calls.h; the lock wait and device names, the
// same everywhere, in filesystem.cpp.

#ifndef VELMORA_FILESYSTEM_H_
#define VELMORA_FILESYSTEM_H_

#include <cstddef>
#include <cstdint>

/// An open file: a HANDLE on Windows (spelt without pulling in
/// <windows.h>), a descriptor elsewhere.
#ifdef _WIN32
using maniglia = void*;
#else
using maniglia = int;
#endif

/// The line end of the record lines this platform writes.
extern const char kFineRiga[];
/// The longest line that appendiriga takes.
constexpr std::size_t kMaxRecord = 128;

enum class esistenza { assente, leggibile, trattenuto };

/// Whether `nomefile` is a data file: `leggibile` when it is a regular file
/// that opens for reading; `trattenuto` when another program keeps it from
/// being opened (Windows: opened without sharing, or locked) all through
/// the lock wait, which makes it a data file that cannot be read;
/// `assente` otherwise.
esistenza esistefile(const char* nomefile);

enum class presenza { assente, regolare, altro };

/// Tells what is at `nomefile`, whether or not it may be read.
presenza trovafile(const char* nomefile);

/// Creates `nomefile` empty; fails when anything of that name is there.
bool creafilevuoto(const char* nomefile);

/// Empties the existing regular file `nomefile` and makes that durable.
bool svuotafile(const char* nomefile);

/// Appends the line `riga` (at most kMaxRecord bytes) to the existing regular
/// file `nomefile` in one write under an exclusive lock and syncs it; when
/// the file's last line has no line end, the same write puts one first.  On
/// any failure cuts the file back to the size it had under the lock.
bool appendiriga(const char* nomefile, const char* riga, std::size_t n);

/// Opens the regular file `nomefile` for reading into `file`; false, with
/// nothing left open, when it cannot.
bool aprilettura(const char* nomefile, maniglia& file);

/// Reads up to `n` bytes; returns how many, 0 at the end, -1 on failure.
long leggiblocco(maniglia file, char* dati, std::size_t n);

/// Moves where the next read of `file` starts to `dove` bytes from its
/// start; false when it cannot.
bool spostalettura(maniglia file, std::uint64_t dove);

void chiudifile(maniglia file);

/// True when the last component of `nomefile` (after the last "\\", "/" or
/// drive "X:"), up to its first "." or ":", trailing spaces and dots
/// ignored, case ignored, is a Windows device name: CON, PRN, AUX, NUL,
/// COM0-COM9, LPT0-LPT9 (and the superscript digits 1-3), CONIN$, CONOUT$.
/// On Windows such a name is never a data file.
bool nomedispositivo(const char* nomefile);

/// Sets the lock wait: how long adding, clearing and re-creating wait for
/// the lock of a data file that another program holds, and (Windows) how
/// long each operation here tries again an open that another program
/// refuses, both within one such wait: 10 seconds unless set otherwise.
void impostaattesalucchetto(int millisecondi);

/// Sets a function that a lock wait calls once, just before its first retry,
/// so that whatever the user should see during the wait is shown; none
/// unless set (nullptr takes it away).  A lock or open that succeeds at once
/// calls nothing.
void impostaavvisoattesa(void (*avviso)());

#endif  // VELMORA_FILESYSTEM_H_
