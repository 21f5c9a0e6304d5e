// The key grammar, as the terminals send keys: xterm's and the Linux
// console's sequences, Alt as an ESC prefix, UTF-8 characters.

#include "keys.h"

#include <algorithm>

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

// ---- key codes ----

namespace {

/// A key's modifier parameter: with Ctrl or Alt among them, a move goes by
/// words.
bool perparola(int modificatore) { return modificatore > 1 && ((modificatore - 1) & 6) != 0; }

int codicefreccia(unsigned char finale, int modificatore) {
  bool parola = perparola(modificatore);
  switch (finale) {
    case 'A': return kTastoSu;
    case 'B': return kTastoGiu;
    case 'C': return parola ? kTastoParolaDestra : kTastoDestra;
    case 'D': return parola ? kTastoParolaSinistra : kTastoSinistra;
    case 'H': return kTastoInizio;
    case 'F': return kTastoFine;
    default: return kTastoNessuno;
  }
}

/// Reads the numbers of a sequence's parameters ("1;5"); false when they
/// hold anything else (a private sequence, an intermediate byte).
bool leggiparametri(const unsigned char* p, std::size_t n, int (&numeri)[2],
                    std::size_t& quanti) {
  numeri[0] = numeri[1] = 0;
  quanti = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] == ';') {
      if (++quanti >= 2) return false;
    } else if (p[i] >= '0' && p[i] <= '9') {
      numeri[quanti] = std::min(numeri[quanti] * 10 + (p[i] - '0'), 1000);
    } else {
      return false;
    }
  }
  if (n > 0) ++quanti;
  return true;
}

/// CSI: the cursor keys and rxvt's Shift+arrows (c, d), Home, End, Delete,
/// Insert; with ~, the key's number first.
int codicecsi(const unsigned char* p, std::size_t n) {
  if (n == 0 || p[0] == '[') return kTastoNessuno;  // the Linux console's F1-F5
  unsigned char finale = p[n - 1];
  int numeri[2];
  std::size_t quanti;
  if (!leggiparametri(p, n - 1, numeri, quanti)) return kTastoNessuno;
  int modificatore = quanti == 2 ? numeri[1] : 1;
  if (finale == '~') {
    switch (numeri[0]) {
      case 1: case 7: return kTastoInizio;
      case 4: case 8: return kTastoFine;
      case 3: return kTastoCanc;
      default: return kTastoNessuno;  // Insert, function keys, pages
    }
  }
  // Only a bare CSI P is Delete: with parameters it is F1 (xterm's Ctrl+F1
  // is CSI 1;5P).
  if (finale == 'P') return n == 1 ? kTastoCanc : kTastoNessuno;
  if (finale == 'c') return kTastoDestra;
  if (finale == 'd') return kTastoSinistra;
  return codicefreccia(finale, modificatore);
}

/// SS3: the cursor keys, Home and End of the application keypad, rxvt's
/// Ctrl+arrows (c, d); a parameter is the modifier.
int codicess3(const unsigned char* p, std::size_t n) {
  if (n == 0) return kTastoNessuno;
  unsigned char finale = p[n - 1];
  int numeri[2];
  std::size_t quanti;
  if (!leggiparametri(p, n - 1, numeri, quanti)) return kTastoNessuno;
  if (finale == 'c') return kTastoParolaDestra;
  if (finale == 'd') return kTastoParolaSinistra;
  return codicefreccia(finale, quanti == 0 ? 1 : numeri[quanti - 1]);
}

}  // namespace

int codicetasto(const unsigned char* p, std::size_t n) {
  if (n >= 2 && p[1] == '[') return codicecsi(p + 2, n - 2);
  if (n >= 2 && p[1] == 'O') return codicess3(p + 2, n - 2);
  if (n == 1) return kTastoEsc;
  if (n == 2) return kTastoAlt + p[1];
  return kTastoNessuno;
}
