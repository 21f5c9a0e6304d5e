// The file system as data files need it: what a name holds, creating,
// emptying and appending under a lock between writers, and reading in
// blocks.  Implemented in filesystem-posix.cpp and filesystem-win32.cpp over
// the few calls of filesystem-calls.h; what is the same everywhere (the lock
// wait, what an append writes, the marks a file may start with, device
// names) in filesystem.cpp.

#ifndef VELMORA_FILESYSTEM_H_
#define VELMORA_FILESYSTEM_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>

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
/// any failure cuts the file back to the size it had under the lock.  A file
/// that starts with a UTF-16 byte-order mark, as found under the lock, is
/// not written to.
bool appendiriga(const char* nomefile, const char* riga, std::size_t n);

/// Whether the regular file `nomefile` may take record lines: false when its
/// first bytes are a UTF-16 byte-order mark, or cannot be read.  Adding asks
/// before any field is typed; appendiriga asks again under its lock.
bool accettarighe(const char* nomefile);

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

// ---- what the two halves share ----

/// The wait of one operation: the opens that another program refuses and
/// the lock share it.
struct attesa {
  std::chrono::steady_clock::time_point limite;
  bool avvisata;  // the notice has been given
};

/// Starts a wait as long as the lock wait.
attesa iniziaattesa();

/// Calls `prova` until it returns true, every 25 ms, until the end of `a`;
/// returns whether it did.  Before the first retry of `a`, calls the
/// wait's notice, if any.
bool attendi(attesa& a, const std::function<bool()>& prova);

/// Room for what an append writes: a line end, then a line.
constexpr std::size_t kMaxAggiunta = 2 + kMaxRecord;

/// Puts into `dati` what appending the `n` bytes of `riga` writes to `file`,
/// open for reading and `dimensione` bytes long as found under the lock: a
/// line end when its last line has none ("\n" alone after a "\r", else
/// kFineRiga), then `riga`.  Returns the length; 0, for nothing to write,
/// when the file starts with a UTF-16 byte-order mark, a read of it fails,
/// or `riga` is longer than kMaxRecord.
std::size_t componiaggiunta(maniglia file, std::uint64_t dimensione, const char* riga,
                            std::size_t n, char (&dati)[kMaxAggiunta]);

/// True when the `n` bytes at `p`, the start of a file, begin with a UTF-16
/// byte-order mark (FF FE or FE FF): text Velmora neither reads nor adds to.
bool marcautf16(const unsigned char* p, std::size_t n);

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
