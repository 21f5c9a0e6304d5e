// The calls through which the two file-system halves change a file, make it
// durable, lock it, close it, read it (and, on Windows, open it and search a
// folder), and learn the type of a folder's entry.  Each half
// makes them as chiama*; the program forwards them to the system's own
// sistema* (filesystem-calls.cpp, over filesystem-system.h), while the unit tests link a fake that
// can fail them, so that every failure of a creation, an emptying or an
// append is tried on the real half.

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
/// The type a folder's listing gives an entry, as the listing gives it;
/// the unit tests can make it give none, as some file systems do.
tipovoce chiamatipovoce(tipovoce tipo);

/// Tries once, without waiting, to take the lock of `file`, open for
/// writing: a write lock on its one byte at kByteLucchetto
/// (filesystem-system.h).  False when it cannot, with the reason in errno
/// (GetLastError on Windows).
bool chiamablocca(maniglia file);

#ifdef _WIN32
/// Opens the file at the wide path `percorso` with CreateFileW, shared for
/// reading, writing and deleting; INVALID_HANDLE_VALUE, with the last
/// error, when it cannot.
maniglia chiamaapri(const wchar_t* percorso, unsigned long accesso, unsigned long disposizione,
                    unsigned long attributi);

struct _WIN32_FIND_DATAW;  // WIN32_FIND_DATAW, spelt without pulling in <windows.h>

/// Starts the search of a folder's names that the wide pattern `percorso`
/// (the folder's path and "\*") asks for, with FindFirstFileExW: names
/// only, without the short ones, in large batches when `grande`; the first
/// entry into `voce`.  INVALID_HANDLE_VALUE, with the last error, when it
/// cannot.
maniglia chiamacerca(const wchar_t* percorso, _WIN32_FIND_DATAW* voce, bool grande);
#endif

#endif  // VELMORA_FILESYSTEM_CALLS_H_
