// The file system as data files need it: what a name holds, creating,
// emptying and appending under a lock between writers, and reading in
// blocks.  Implemented in filesystem-posix.cpp and filesystem-win32.cpp over
// the few calls of filesystem-calls.h; the lock wait and device names, the
// same everywhere, in filesystem.cpp.

#ifndef VELMORA_FILESYSTEM_H_
#define VELMORA_FILESYSTEM_H_

#include <cstddef>

/// An open file: a HANDLE on Windows (spelt without pulling in
/// <windows.h>), a descriptor elsewhere.
#ifdef _WIN32
using maniglia = void*;
#else
using maniglia = int;
#endif

/// The line end of the record lines this platform writes.
extern const char kFineRiga[];

/// True when `nomefile` is a regular file that opens for reading.
bool esistefile(const char* nomefile);

enum class presenza { assente, regolare, altro };

/// Tells what is at `nomefile`, whether or not it may be read.
presenza trovafile(const char* nomefile);

/// Creates `nomefile` empty; fails when anything of that name is there.
bool creafilevuoto(const char* nomefile);

/// Empties the existing regular file `nomefile` and makes that durable.
bool svuotafile(const char* nomefile);

/// Appends `riga` to the existing regular file `nomefile` in one write under
/// an exclusive lock and syncs it; on any failure cuts the file back.
bool appendiriga(const char* nomefile, const char* riga, std::size_t n);

/// Opens the regular file `nomefile` for reading into `file`; false, with
/// nothing left open, when it cannot.
bool aprilettura(const char* nomefile, maniglia& file);

/// Reads up to `n` bytes; returns how many, 0 at the end, -1 on failure.
long leggiblocco(maniglia file, char* dati, std::size_t n);

void chiudifile(maniglia file);

/// True when the last component of `nomefile` (after the last "\\", "/" or
/// drive "X:"), up to its first "." or ":", trailing spaces and dots
/// ignored, case ignored, is a Windows device name: CON, PRN, AUX, NUL,
/// COM0-COM9, LPT0-LPT9 (and the superscript digits 1-3), CONIN$, CONOUT$.
/// On Windows such a name is never a data file.
bool nomedispositivo(const char* nomefile);

/// Sets how long adding, clearing and re-creating wait for the lock of a
/// data file that another program holds: 10 seconds unless set otherwise.
void impostaattesalucchetto(int millisecondi);

/// Sets a function that a lock wait calls once, just before its first retry,
/// so that whatever the user should see during the wait is shown; none
/// unless set (nullptr takes it away).  A lock taken at once calls nothing.
void impostaavvisoattesa(void (*avviso)());

#endif  // VELMORA_FILESYSTEM_H_
