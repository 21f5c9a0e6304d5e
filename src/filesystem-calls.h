// What the two file-system halves share below filesystem.h: the lock wait,
// and the three calls through which they change a file's bytes.  Each half
// makes those calls as chiama*; the program forwards them to the half's own
// sistema* (filesystem-calls.cpp), while the unit tests link a fake that
// can fail them, so that every failure of an append is tried on the real
// half.

#ifndef VELMORA_FILESYSTEM_CALLS_H_
#define VELMORA_FILESYSTEM_CALLS_H_

#include <cstddef>
#include <cstdint>
#include <functional>

#include "filesystem.h"

/// Calls `prova` until it returns true, every 25 ms, for at most the lock
/// wait; returns whether it did.  Calls the wait's notice, if any, once
/// before the first retry.
bool attendilucchetto(const std::function<bool()>& prova);

/// Writes `n` bytes at the end of `file` in one call; returns how many went
/// out, or -1 on failure.
long chiamascrivi(maniglia file, const char* dati, std::size_t n);
/// Makes what was written to `file` durable.
bool chiamasincronizza(maniglia file);
/// Cuts `file` back to `dimensione` bytes.
bool chiamatronca(maniglia file, std::uint64_t dimensione);

/// The system calls themselves, defined by each half.
long sistemascrivi(maniglia file, const char* dati, std::size_t n);
bool sistemasincronizza(maniglia file);
bool sistematronca(maniglia file, std::uint64_t dimensione);

#endif  // VELMORA_FILESYSTEM_CALLS_H_
