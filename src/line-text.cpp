// The characters, words and edits of a line being edited.

#include "line-text.h"

#include <algorithm>
#include <cstring>

#include "utf8.h"

namespace {

// Only a space or a tab separates words.
bool separa(const Riga& r, std::size_t i) { return r.byte[i] == ' ' || r.byte[i] == '\t'; }

}  // namespace

// The unit is one byte for ASCII or when the line is not UTF-8, otherwise its UTF-8 form's length;
// a broken form counts as one byte, so every walk over the line still moves forward.
std::size_t misuraunita(const unsigned char* b, std::size_t n, std::size_t i, bool utf8) {
  if (!utf8 || b[i] < 0x80) return 1;
  std::size_t k = lunghezzautf8(b + i, n - i);
  return k == 0 ? 1 : k;
}

// Never true outside UTF-8; a broken form is never a combining mark.
bool combina(const unsigned char* b, std::size_t n, std::size_t i, bool utf8) {
  if (!utf8 || b[i] < 0x80) return false;
  std::size_t k = lunghezzautf8(b + i, n - i);
  return k > 0 && combinante(puntoutf8(b + i, k));
}

// A character is its first unit and every combining unit after it: "e" followed by a two-byte
// combining accent, from 0, ends at 3.
std::size_t saltacarattere(const unsigned char* b, std::size_t n, std::size_t i, bool utf8) {
  std::size_t j = i + misuraunita(b, n, i, utf8);
  while (j < n && combina(b, n, j, utf8)) j += misuraunita(b, n, j, utf8);
  return j;
}

std::size_t avanzacarattere(const Riga& r, std::size_t i) {
  return saltacarattere(r.byte, r.n, i, r.utf8);
}

// Character starts cannot be found going backwards, so this walks from the line's start; 0 when
// `k` is 0.
std::size_t arretracarattere(const Riga& r, std::size_t k) {
  std::size_t i = 0, ultimo = 0;
  while (i < k) {
    ultimo = i;
    i = avanzacarattere(r, i);
  }
  return ultimo;
}

std::size_t arretraparola(const Riga& r, std::size_t k) {
  while (k > 0 && separa(r, arretracarattere(r, k))) k = arretracarattere(r, k);
  while (k > 0 && !separa(r, arretracarattere(r, k))) k = arretracarattere(r, k);
  return k;
}

std::size_t avanzaparola(const Riga& r, std::size_t k) {
  while (k < r.n && separa(r, k)) k = avanzacarattere(r, k);
  while (k < r.n && !separa(r, k)) k = avanzacarattere(r, k);
  return k;
}

// A byte count past kMaxRiga drops the whole insertion; afterwards the cursor skips combining
// marks that follow, so it stays on a character's start.
void inseriscibyte(Riga& r, const unsigned char* b, std::size_t k) {
  if (r.n + k > kMaxRiga) return;
  std::memmove(r.byte + r.cursore + k, r.byte + r.cursore, r.n - r.cursore);
  std::memcpy(r.byte + r.cursore, b, k);
  r.n += k;
  r.cursore += k;
  while (r.cursore < r.n && combina(r.byte, r.n, r.cursore, r.utf8))
    r.cursore += misuraunita(r.byte, r.n, r.cursore, r.utf8);
}

// Removes the bytes in [da, a), and the cursor goes to `da`.
void toglibyte(Riga& r, std::size_t da, std::size_t a) {
  std::memmove(r.byte + da, r.byte + a, r.n - a);
  r.n -= a - da;
  r.cursore = da;
}

// A form that went wrong is kept as separate bytes rather than lost.
void scioglieforma(Riga& r) {
  std::size_t k = r.niniziato;
  r.niniziato = 0;
  for (std::size_t i = 0; i < k; ++i) inseriscibyte(r, r.iniziato + i, 1);
}

// A UTF-8 lead byte waits in `iniziato` for its continuation bytes.
void accogliebyte(Riga& r, unsigned char c) {
  if (r.utf8 && seguitiutf8(c) > 0) {
    r.iniziato[0] = c;
    r.niniziato = 1;
  } else {
    inseriscibyte(r, &c, 1);
  }
}

// False for a byte that cannot continue the form. Once the count the lead byte asks for is
// reached, a valid form goes in whole, a broken one byte by byte.
bool continuaforma(Riga& r, unsigned char c, bool& completa) {
  completa = false;
  if (!continuazione(c)) return false;
  r.iniziato[r.niniziato++] = c;
  if (r.niniziato == seguitiutf8(r.iniziato[0]) + 1) {
    if (lunghezzautf8(r.iniziato, r.niniziato) == r.niniziato) {
      inseriscibyte(r, r.iniziato, r.niniziato);
      r.niniziato = 0;
    } else {
      scioglieforma(r);
    }
    completa = true;
  }
  return true;
}

void mettitesto(Riga& r, const std::string& testo) {
  r.n = std::min(testo.size(), kMaxRiga);
  std::memcpy(r.byte, testo.data(), r.n);
  r.cursore = r.n;
}
