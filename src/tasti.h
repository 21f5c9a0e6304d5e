// The key grammar: where one key ends in the bytes read from a terminal.
// Pure functions over a byte range, so that they can be tested on their own;
// the console layer reads the bytes and waits for the rest of a key.

#ifndef VELMORA_TASTI_H_
#define VELMORA_TASTI_H_

#include <cstddef>

/// The length meaning that the key goes on past the bytes there.
const std::size_t kTastoManca = static_cast<std::size_t>(-1);

/// Length of the key whose bytes start at `p`, of the `n` > 0 bytes there,
/// or kTastoManca when they end inside it.  A key is one byte; ESC "[" and
/// what a control sequence takes, or ESC "[[" and one byte, or ESC "O" and
/// one byte, or parameter bytes and a final byte (ESC "O5D"); a lead byte with its UTF-8 continuation bytes; or a run of ESC
/// prefixing one of these (Alt+key).  A byte that cannot go on with the key
/// ends it and starts the next.  `fine`, the end-of-input byte (-1: none),
/// is never prefixed: ESC before it is a key of its own.
std::size_t misuratasto(const unsigned char* p, std::size_t n, int fine);

#endif  // VELMORA_TASTI_H_
