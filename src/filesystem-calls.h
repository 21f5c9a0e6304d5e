// The calls through which the two file-system halves change a file, make it
// durable, close it, read what an append must know of it, and learn the
// type of a folder's entry.  Each half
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
/// Makes durable that a file was just created at `nomefile`: its folder's
/// entry for it.
bool chiamasincronizzacartella(const char* nomefile);
/// The type a folder's listing gives an entry, as the listing gives it;
/// the unit tests can make it give none, as some file systems do.
tipovoce chiamatipovoce(tipovoce tipo);

/// The system calls themselves, defined by each half.
long sistemascrivi(maniglia file, const char* dati, std::size_t n);
bool sistemasincronizza(maniglia file);
bool sistematronca(maniglia file, std::uint64_t dimensione);
bool sistemachiudi(maniglia file);
long sistemaleggi(maniglia file, char* dati, std::size_t n, std::uint64_t dove);
bool sistemasincronizzacartella(const char* nomefile);

#endif  // VELMORA_FILESYSTEM_CALLS_H_
