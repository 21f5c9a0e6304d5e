// The plain form of the line.

#include "line-plain.h"

#include <algorithm>
#include <cstring>

namespace {

/// A row that never ends: the plain form wraps nothing itself.
const std::size_t kSenzaFine = static_cast<std::size_t>(-1) / 4;

/// A line as the plain form draws it, its cells one after the other from
/// the column `inizio` (a tab as the spaces up to its stop, so that a count
/// of columns is a count of backspaces).
struct Piana {
  std::string testo;        // the cells' bytes
  std::size_t fine = 0;     // the column where they end
  std::size_t cursore = 0;  // the column where the character at the cursor starts
  std::string coda;         // the bytes of the characters from the cursor on
};

Piana disponipiana(const unsigned char* b, std::size_t n, bool utf8, std::size_t inizio,
                   std::size_t cursore) {
  Piana p;
  Passo s = avviapasso(b, n, utf8, kSenzaFine, 0, {0, inizio});
  p.cursore = kSenzaFine;
  Cella c;
  while (prendicella(s, c)) {
    if (c.carattere >= cursore && p.cursore == kSenzaFine) p.cursore = c.posto.colonna;
    p.testo.append(reinterpret_cast<const char*>(c.testo), c.n);
    if (c.carattere >= cursore) p.coda.append(reinterpret_cast<const char*>(c.testo), c.n);
  }
  p.fine = s.p.colonna;
  if (p.cursore == kSenzaFine) p.cursore = p.fine;
  return p;
}

Piana disponiriga(const Riga& r, const Vista& v) {
  return disponipiana(r.byte, r.n, r.utf8, v.origine.colonna, r.cursore);
}

/// Takes note that the screen shows the line `r` in the plain form `p`.
void annotapiana(const Riga& r, Vista& v, const Piana& p) {
  std::memcpy(v.disegnati, r.byte, r.n);
  v.ndisegnati = r.n;
  v.termine = {0, p.fine};
  v.cursore = {0, p.cursore};
  v.dopocursore = p.coda;
}

/// True when `r` is what was drawn less characters at its end.
bool restaaccorciata(const Riga& r, const Vista& v) {
  if (r.n >= v.ndisegnati || std::memcmp(r.byte, v.disegnati, r.n) != 0) return false;
  std::size_t i = 0;
  while (i < r.n) i = saltacarattere(v.disegnati, v.ndisegnati, i, r.utf8);
  return i == r.n;
}

/// Writes the line `p` over what stands in its row and takes the cursor
/// back to its place; `scritto` is how far the row's old text went.
void scrivipiana(const Piana& p, std::size_t scritto, std::string& eco) {
  eco += p.testo;
  std::size_t fine = std::max(scritto, p.fine);
  eco.append(fine - p.fine, ' ');
  eco.append(fine - p.cursore, '\b');
}

}  // namespace

void disegnapiana(const Riga& r, Vista& v, std::string& eco) {
  Piana nuova = disponiriga(r, v);
  bool stessa = r.n == v.ndisegnati && std::memcmp(r.byte, v.disegnati, r.n) == 0;
  if (stessa && nuova.cursore == v.cursore.colonna) return;
  bool allafine = r.cursore == r.n && coincide(v.cursore, v.termine);
  Piana vecchia = disponipiana(v.disegnati, v.ndisegnati, r.utf8, v.origine.colonna,
                               v.ndisegnati);
  if (allafine && nuova.testo.compare(0, vecchia.testo.size(), vecchia.testo) == 0) {
    eco.append(nuova.testo, vecchia.testo.size(), std::string::npos);
  } else if (allafine && restaaccorciata(r, v) && nuova.fine < vecchia.fine) {
    for (std::size_t i = nuova.fine; i < vecchia.fine; ++i) eco += "\b \b";
  } else {
    eco += '\r';
    eco += v.prompt;
    scrivipiana(nuova, vecchia.fine, eco);
  }
  annotapiana(r, v, nuova);
}

void ridisegnapiana(const Riga& r, Vista& v, std::string& eco) {
  Piana p = disponiriga(r, v);
  scrivipiana(p, 0, eco);
  annotapiana(r, v, p);
}

void ristampapiana(const Riga& r, Vista& v, std::string& eco) {
  eco += '\n';
  eco += v.prompt;
  ridisegnapiana(r, v, eco);
}

void aggiungitestopiano(const Riga& r, const Vista& v, std::string& testo) {
  testo += disponiriga(r, v).testo;
}
