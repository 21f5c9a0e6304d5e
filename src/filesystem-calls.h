// The calls through which the two file-system halves open a file, change
// it, make it durable, lock and unlock it, close it and read it, search a
// folder (Windows) and learn the type of a folder's entry.  Each half makes
// them as chiama*; the program forwards them to the system's own sistema*
// (filesystem-calls.cpp, over filesystem-system.h), while the unit tests
// link a fake that can fail them, so that every failure of a creation, an
// emptying, an append or a lock is tried on the real half.

#ifndef VELMORA_FILESYSTEM_CALLS_H_
#define VELMORA_FILESYSTEM_CALLS_H_

#include <cstddef>
#include <cstdint>

#include "filesystem-types.h"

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

/// Tries once, without waiting, to take the lock of `file`, open for
/// writing: a write lock on its one byte at kByteLucchetto
/// (filesystem-system.h).  On POSIX the process's record lock (F_SETLK) when
/// `diprocesso`, else the open file's own (F_OFD_SETLK); Windows has one
/// kind, and is asked with false.  False when it cannot, with the reason in
/// errno (GetLastError on Windows).
bool chiamablocca(maniglia file, bool diprocesso);
/// Lets go the lock that chiamablocca took on `file` with `diprocesso`.
void chiamasblocca(maniglia file, bool diprocesso);

#ifdef _WIN32
/// Opens the file at the wide path `percorso` with CreateFileW, shared for
/// reading, writing and deleting; INVALID_HANDLE_VALUE, with the last
/// error, when it cannot.
maniglia chiamaapri(const wchar_t* percorso, unsigned long accesso, unsigned long disposizione,
                    unsigned long attributi);
/// The type that Windows' search gives an entry, as it gives it; the unit
/// tests can make it give none, so that every entry is looked at.
tipovoce chiamatipovoce(tipovoce tipo);

struct _WIN32_FIND_DATAW;  // WIN32_FIND_DATAW, spelt without pulling in <windows.h>

/// Starts the search of a folder's names that the wide pattern `percorso`
/// (the folder's path and "\*") asks for, with FindFirstFileExW: names
/// only, without the short ones, in large batches when `grande`; the first
/// entry into `voce`.  INVALID_HANDLE_VALUE, with the last error, when it
/// cannot.
maniglia chiamacerca(const wchar_t* percorso, _WIN32_FIND_DATAW* voce, bool grande);
#else
/// Opens `nomefile` with open(2)'s flags `modo`, a file it creates with
/// mode 0666 (less the umask); -1, with errno, when it cannot.
int chiamaapri(const char* nomefile, int modo);
/// The d_type that a folder's listing gives an entry, as it gives it; the
/// unit tests can make it DT_UNKNOWN, as file systems that keep no types
/// do, so that the listing's own handling of that is what they try.
unsigned char chiamatipovoce(unsigned char tipo);
#endif

#endif  // VELMORA_FILESYSTEM_CALLS_H_
