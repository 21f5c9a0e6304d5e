// How an append is put together and written, the same on every platform:
// the bytes it writes after the file's last line, its one write under the
// lock, and the size it puts back when anything fails.

#ifndef VELMORA_FILESYSTEM_APPEND_H_
#define VELMORA_FILESYSTEM_APPEND_H_

#include <cstddef>
#include <cstdint>

#include "filesystem.h"

/// Room for what an append writes: a line end, then a line.
constexpr std::size_t kMaxAggiunta = 2 + kMaxRecord;

/// Puts into `dati` what appending the `n` bytes of `riga` writes to `file`,
/// open for reading and `dimensione` bytes long as found under the lock,
/// and into `finedati` where the file's data end: before the run of NULs that
/// reaches its end, if any (what a power loss between an append's write and
/// its sync can leave), which the append cuts off before it writes.  What
/// it writes is a line end when the last line before `finedati` has none ("\n"
/// alone after a "\r", else kFineRiga), then `riga`.  Returns the length;
/// 0, for nothing to write, when the file starts with a UTF-16 byte-order
/// mark, a read of it fails, or `riga` is longer than kMaxRecord.
std::size_t componiaggiunta(Maniglia file, std::uint64_t dimensione, const char* riga,
                            std::size_t n, char (&dati)[kMaxAggiunta], std::uint64_t& finedati);

/// Writes the `k` bytes of `dati` that componiaggiunta put together to the
/// end of `file`, open for reading and writing, locked, `dimensione` bytes
/// long as found under the lock and its data ending at `finedati`: the NULs
/// past `finedati` cut off and that cut synced first, so that a power loss
/// after the write leaves NULs again, never a record torn with the NULs
/// gone; then one write, its sync, and `chiudi`, which checks what closing
/// the file would say while the lock still holds.  On any failure puts the
/// file back as riportadimensione does.  False when anything failed, or when
/// `k` is 0.
bool scriviaggiunta(Maniglia file, std::uint64_t dimensione, std::uint64_t finedati,
                    const char* dati, std::size_t k, bool (*chiudi)(Maniglia file));

/// Puts back the size `dimensione` that `file` had under the lock, after a
/// failed append that cut it to `finedati` (NULs cut off) and wrote
/// `scritti` bytes past that: first to `finedati`, dropping what was
/// written; then, when it was longer, to `dimensione` again, whose NULs come
/// back as zeros (even when the first cut failed, as long as that cuts into
/// nothing that was written); then the sync.  Each step is made even when
/// one before it failed.  True when the file is back as found, synced.
bool riportadimensione(Maniglia file, std::uint64_t finedati, std::uint64_t dimensione,
                       std::uint64_t scritti);

#endif  // VELMORA_FILESYSTEM_APPEND_H_
