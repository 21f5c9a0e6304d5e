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

/// Calls `prova` until it returns true, every 25 ms, until the end of `a`;
/// returns whether it did.  Before the first retry of `a`, calls the
/// wait's notice, if any.
bool attendi(attesa& a, const std::function<bool()>& prova);

/// Room for what an append writes: a line end, then a line.
constexpr std::size_t kMaxAggiunta = 2 + kMaxRecord;

/// Puts into `dati` what an append writes to a file whose last byte is
/// `ultimo` (-1 for an empty file): a line end when that last line has
/// none ("\n" alone after a "\r", else kFineRiga), then the `n` bytes of
/// `riga`.  Returns the length, or 0 when `riga` is longer than kMaxRecord.
std::size_t componiaggiunta(char (&dati)[kMaxAggiunta], int ultimo, const char* riga,
                            std::size_t n);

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
