// The byte-order marks a file may start with: a data file that starts with
// a UTF-16 one is text Velmora neither reads nor adds to.

#ifndef VELMORA_FILESYSTEM_BOM_H_
#define VELMORA_FILESYSTEM_BOM_H_

#include <cstddef>

#include "filesystem-wait.h"

/// True when the `n` bytes at `p`, the start of a file, begin with a UTF-16
/// byte-order mark (FF FE or FE FF): text Velmora neither reads nor adds to.
bool trovabomutf16(const unsigned char* p, std::size_t n);

/// Whether the regular file `nomefile` may take record lines: false when its
/// first bytes are a UTF-16 byte-order mark, or cannot be read.  Adding asks
/// before any field is typed; appendiriga asks again under its lock.  Its
/// open waits until the end of `a`.
bool accettarighe(const char* nomefile, Attesa& a);

#endif  // VELMORA_FILESYSTEM_BOM_H_
