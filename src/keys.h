// The keys as terminals send them: where one key ends in the bytes read
// from a terminal (the key grammar), and which key a sequence of several
// bytes is (its key code).  Pure functions over a byte range, so that they
// can be tested on their own; the console layer reads the bytes and waits
// for the rest of a key, and key-table.h says what each key does.

#ifndef VELMORA_KEYS_H_
#define VELMORA_KEYS_H_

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

/// Key codes: a key of one byte is that byte (0-255); a key of several
/// bytes is one of these, or Alt and a byte (kTastoAlt + the byte).
const int kTastoNessuno = -1;  // a sequence that names no key of the editor's
const int kTastoSu = 256;
const int kTastoGiu = 257;
const int kTastoDestra = 258;
const int kTastoSinistra = 259;
const int kTastoParolaDestra = 260;    // Ctrl+Right, Alt+Right
const int kTastoParolaSinistra = 261;  // Ctrl+Left, Alt+Left
const int kTastoInizio = 262;          // Home
const int kTastoFine = 263;            // End
const int kTastoCanc = 264;            // Delete
const int kTastoEsc = 265;             // ESC alone
const int kTastoAlt = 512;

/// The key code of the key of `n` > 1 bytes at `p`, or of a lone ESC
/// (`p[0]` is ESC): xterm's and the Linux console's cursor keys, Home, End
/// and Delete, with their modifiers; rxvt's; the application keypad's;
/// Alt and one byte.  kTastoNessuno for any other.
int codicetasto(const unsigned char* p, std::size_t n);

#endif  // VELMORA_KEYS_H_
