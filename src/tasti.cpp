// The key grammar, as the terminals send keys: xterm's and the Linux
// console's sequences, Alt as an ESC prefix, UTF-8 characters.

#include "tasti.h"

#include "utf8.h"

namespace {

const unsigned char kEsc = 0x1B;

/// A byte that may stand alone in the one-byte places of a key sequence.
bool stampabile(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

/// Length of the character key at `p` (a byte, or a whole UTF-8 form), or
/// kTastoManca when the `n` bytes there end inside it.
std::size_t misuracarattere(const unsigned char* p, std::size_t n) {
  std::size_t seguito = seguitiutf8(p[0]);
  for (std::size_t j = 1; j <= seguito; ++j) {
    if (j == n) return kTastoManca;
    if (!continuazione(p[j])) return j;  // it starts the next key
  }
  return seguito + 1;
}

/// Length of what follows ESC "[" in one key, from `p`: 0 when its first
/// byte cannot continue the sequence, kTastoManca when the `n` bytes there
/// end inside it.
std::size_t misuracsi(const unsigned char* p, std::size_t n) {
  if (n == 0) return kTastoManca;
  if (p[0] == '[') {  // the Linux console's F1-F5
    if (n < 2) return kTastoManca;
    return stampabile(p[1]) ? 2 : 1;
  }
  for (std::size_t j = 0; j < n; ++j) {
    unsigned char c = p[j];
    if (c >= 0x20 && c <= 0x3F && c != '$') continue;
    if ((c >= 0x40 && c <= 0x7E) || c == '$') return j + 1;
    return j;  // does not fit: it starts the next key
  }
  return kTastoManca;
}

/// Length of what follows ESC "O" in one key, from `p`: parameter bytes
/// 0x30-0x3F (a modifier, as in ESC O 5 D) before a final byte 0x40-0x7E, or
/// one printable byte; 0 when the first byte cannot continue it.
std::size_t misurass3(const unsigned char* p, std::size_t n) {
  if (n == 0) return kTastoManca;
  if (p[0] < 0x30 || p[0] > 0x3F) return stampabile(p[0]) ? 1 : 0;
  for (std::size_t j = 1; j < n; ++j) {
    if (p[j] >= 0x30 && p[j] <= 0x3F) continue;
    return p[j] >= 0x40 && p[j] <= 0x7E ? j + 1 : j;
  }
  return kTastoManca;
}

}  // namespace

// Every ESC but the last of a run prefixes a whole key (Alt+key), so the
// run is measured from its last ESC.
std::size_t misuratasto(const unsigned char* p, std::size_t n, int fine) {
  std::size_t e = 0;
  while (e < n && p[e] == kEsc) ++e;
  if (e == 0) return misuracarattere(p, n);
  if (e == n) return kTastoManca;
  const unsigned char* dopo = p + e;
  std::size_t resto = n - e;
  std::size_t k;
  if (dopo[0] == fine) return e;  // the end of input is no key to prefix
  if (dopo[0] == '[') {
    k = misuracsi(dopo + 1, resto - 1);
    return k == kTastoManca ? kTastoManca : e + 1 + k;
  }
  if (dopo[0] == 'O') {
    k = misurass3(dopo + 1, resto - 1);
    return k == kTastoManca ? kTastoManca : e + 1 + k;
  }
  k = misuracarattere(dopo, resto);
  return k == kTastoManca ? kTastoManca : e + k;
}
