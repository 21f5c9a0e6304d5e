// The calls through which the two file-system halves change a file, make it
// durable, lock it, close it, read it (and, on Windows, open it), and learn
// the type of a folder's entry.  Each half
// makes them as chiama*; the program forwards them to the half's own
// sistema* (filesystem-calls.cpp), while the unit tests link a fake that
// can fail them, so that every failure of a creation, an emptying or an
// append is tried on the real half.

#ifndef VELMORA_FILESYSTEM_CALLS_H_
#define VELMORA_FILESYSTEM_CALLS_H_

#include <cstddef>
#include <cstdint>

#include "filesystem.h"

/// Writes `n` bytes at the end of `file` in one call; returns how many went
/// out, or -1 on failure.
long chiamascrivi(maniglia file, const char* dati, std::size_t n);
/// Makes what was written to `file` durable.
bool chiamasincronizza(maniglia file);
/// Cuts `file` back to `dimensione` bytes.
bool chiamatronca(maniglia file, std::uint64_t dimensione);
/// Closes `file`; false when the close reports that what was written may
/// not have reached the file (a network file system, a quota).  `file` is
/// closed either way.
bool chiamachiudi(maniglia file);
/// Reads up to `n` bytes of `file` at `dove`, leaving where it reads next
/// alone; returns how many, or -1 on failure.
long chiamaleggi(maniglia file, char* dati, std::size_t n, std::uint64_t dove);
/// Reads up to `n` bytes of `file` where it reads next, and moves on past
/// them; returns how many, 0 at the end, or -1 on failure.  A read may give
/// fewer bytes than there are (a network or FUSE file system does).
long chiamaleggiavanti(maniglia file, char* dati, std::size_t n);
/// Makes durable that a file was just created at `nomefile`: its folder's
/// entry for it.
bool chiamasincronizzacartella(const char* nomefile);
/// The type a folder's listing gives an entry, as the listing gives it;
/// the unit tests can make it give none, as some file systems do.
tipovoce chiamatipovoce(tipovoce tipo);

/// Tries once, without waiting, to take the lock of `file`, open for
/// writing: a write lock on its one byte at kByteLucchetto.  False when it
/// cannot, with the reason in errno (GetLastError on Windows).
bool chiamablocca(maniglia file);

/// The byte that every Velmora locks, on every platform: far past any data,
/// so that the lock never holds up a reader (a Windows byte-range lock is
/// mandatory), and the byte Windows locks, so that Velmoras on Windows and on
/// POSIX systems, and the shares between them, see one another's locks.
constexpr std::uint64_t kByteLucchetto = std::uint64_t{1} << 62;

#ifdef _WIN32
/// Opens the file at the wide path `percorso` with CreateFileW, shared for
/// reading, writing and deleting; INVALID_HANDLE_VALUE, with the last
/// error, when it cannot.
maniglia chiamaapri(const wchar_t* percorso, unsigned long accesso, unsigned long disposizione,
                    unsigned long attributi);
maniglia sistemaapri(const wchar_t* percorso, unsigned long accesso,
                     unsigned long disposizione, unsigned long attributi);
#else
/// Makes every lock from now on a process's record lock (F_SETLK) when
/// `si`, as on a system without open-file locks, so that tests try that
/// path; when not, a lock of the open file (F_OFD_SETLK) where the system
/// has one.  A process's record lock goes with any descriptor of its file
/// that the process closes; the program itself takes that path where the
/// system has no open-file locks, and from the first one that it refuses as
/// unknown (a Linux before 3.15) on.
void impostalucchettodiprocesso(bool si);
#endif

/// The system calls themselves, defined by each half.
long sistemascrivi(maniglia file, const char* dati, std::size_t n);
bool sistemasincronizza(maniglia file);
bool sistematronca(maniglia file, std::uint64_t dimensione);
bool sistemachiudi(maniglia file);
long sistemaleggi(maniglia file, char* dati, std::size_t n, std::uint64_t dove);
long sistemaleggiavanti(maniglia file, char* dati, std::size_t n);
bool sistemasincronizzacartella(const char* nomefile);
bool sistemablocca(maniglia file);

#endif  // VELMORA_FILESYSTEM_CALLS_H_
