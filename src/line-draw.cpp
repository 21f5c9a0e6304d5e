// Drawing the line.  The screen is drawn by comparing the line's bytes with
// those of the line as last drawn: from the first character that differs,
// the line is written again and what the old one left beyond its end
// erased; a character typed at the line's end is simply written.  Cursor
// moves are relative (CR, CUU/CUD, CUF/CUB), from the row where the prompt
// line starts, which is why a line taller than the screen is drawn afresh
// under its prompt instead.

#include "line-draw.h"

#include <algorithm>
#include <cstring>

#include "line-plain.h"
#include "utf8.h"

namespace {

void scrivisequenza(std::size_t n, char finale, std::string& eco) {
  eco += "\x1b[";
  if (n > 1) eco += std::to_string(n);
  eco += finale;
}

/// Ends the doubt about a prompt that filled its row: a space and a CR
/// bring every terminal to the start of the next row.
void risolviambiguo(Vista& v, std::string& eco) {
  if (!v.ambiguo) return;
  eco += " \r";
  v.ambiguo = false;
}

/// Moves the terminal's cursor to `dove`.
void spostacursore(Vista& v, Posto dove, std::string& eco) {
  if (coincide(dove, v.cursore)) return;
  risolviambiguo(v, eco);
  if (dove.fila < v.cursore.fila) scrivisequenza(v.cursore.fila - dove.fila, 'A', eco);
  if (dove.fila > v.cursore.fila) scrivisequenza(dove.fila - v.cursore.fila, 'B', eco);
  if (dove.colonna == 0 && v.cursore.colonna != 0) eco += '\r';
  else if (dove.colonna > v.cursore.colonna)
    scrivisequenza(dove.colonna - v.cursore.colonna, 'C', eco);
  else if (dove.colonna < v.cursore.colonna)
    scrivisequenza(v.cursore.colonna - dove.colonna, 'D', eco);
  v.cursore = dove;
}

void scrivicella(Vista& v, const Cella& c, std::string& eco) {
  eco.append(reinterpret_cast<const char*>(c.testo), c.n);
  v.cursore = {c.posto.fila, c.posto.colonna + c.colonne};
  v.ambiguo = false;
}

/// Writes the rest of the walk's cells.  A line that ends in the last
/// column does not leave the cursor there: some terminals hold it there and
/// wrap at the next character, others have moved on, so a space and a CR
/// take it to the next row on both.
void scrivifino(Vista& v, Passo& s, std::string& eco) {
  Cella c;
  while (prendicella(s, c)) scrivicella(v, c, eco);
  if (v.cursore.colonna >= v.larghezza) {
    eco += " \r";
    v.cursore = {v.cursore.fila + 1, 0};
  }
}

/// Takes note that the screen now shows the line `r`, which ends at `termine`.
void annotadisegno(const Riga& r, Vista& v, Posto termine) {
  std::memcpy(v.disegnati, r.byte, r.n);
  v.ndisegnati = r.n;
  v.termine = termine;
}

/// Typed at the end of the line: the new characters are written after the
/// old ones (marks over the last character after it, where it stands on the
/// cursor's row).  False when the change is not such an append.
bool disegnaaccodato(const Riga& r, Vista& v, std::string& eco) {
  std::size_t k = v.ndisegnati;
  if (r.cursore != r.n || k > r.n || !coincide(v.cursore, v.termine) ||
      std::memcmp(v.disegnati, r.byte, k) != 0)
    return false;
  if (k < r.n && combina(r.byte, r.n, k, r.utf8)) {
    if (k == 0 || v.termine.colonna == 0) return false;
    std::size_t j = k;
    while (j < r.n && combina(r.byte, r.n, j, r.utf8)) j += misuraunita(r.byte, r.n, j, r.utf8);
    eco.append(reinterpret_cast<const char*>(r.byte + k), j - k);
    k = j;
  }
  Passo s = avviapasso(r.byte, r.n, r.utf8, v.larghezza, k, v.termine);
  scrivifino(v, s, eco);
  annotadisegno(r, v, v.cursore);
  return true;
}

/// Where the first character that differs between the line as drawn and
/// the line `r` starts: the bytes are compared, not what the cells show,
/// since characters that show alike ("?") are still different ones.  Before
/// it both lines hold the same characters, so they stand in the same cells.
std::size_t trovadiversa(const Riga& r, const Vista& v) {
  std::size_t i = 0;
  while (i < r.n && i < v.ndisegnati) {
    std::size_t a = saltacarattere(v.disegnati, v.ndisegnati, i, r.utf8);
    std::size_t b = avanzacarattere(r, i);
    if (a != b || std::memcmp(v.disegnati + i, r.byte + i, b - i) != 0) break;
    i = b;
  }
  return i;
}

/// Draws the line from the first character that differs from the one
/// drawn, and erases what the old line left past the new one's end.
void disegnadadiversa(const Riga& r, Vista& v, std::string& eco) {
  std::size_t k = trovadiversa(r, v);
  if (k == r.n && k == v.ndisegnati) return;
  Passo s = avviapassoriga(r, v);
  while (s.i < k) calcolacelle(s);
  s.ncoda = s.dato = 0;
  Posto da = s.p;
  Cella primo;
  Passo prova = s;
  spostacursore(v, prendicella(prova, primo) ? normalizzaposto(primo.posto, v.larghezza)
                                             : normalizzaposto(da, v.larghezza),
                eco);
  scrivifino(v, s, eco);
  if (precede(v.cursore, v.termine)) eco += "\x1b[J";  // nothing of ours stands below
  annotadisegno(r, v, v.cursore);
}

/// Where the prompt line leaves the cursor at this width, laid out as a
/// terminal lays out text: tabs to the next multiple of 8 short of the last
/// column, a row full at its last column.
void disponiprompt(Vista& v, bool utf8) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(v.prompt.data());
  std::size_t n = v.prompt.size(), fila = 0, colonna = 0;
  for (std::size_t i = 0; i < n; i += misuraunita(b, n, i, utf8)) {
    unsigned char c = b[i];
    std::size_t colonne = 1;
    if (c == '\r') {
      colonna = 0;
      continue;
    }
    if (c == '\t') {
      colonna = std::min(colonna >= v.larghezza ? v.larghezza : (colonna / 8 + 1) * 8,
                         v.larghezza - 1);
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    if (utf8 && c >= 0x80) {
      std::size_t u = lunghezzautf8(b + i, n - i);
      if (u > 0) colonne = colonnedi(puntoutf8(b + i, u));
    }
    if (colonne > 0 && colonna + colonne > v.larghezza) {
      ++fila;
      colonna = 0;
    }
    colonna += colonne;
  }
  v.ambiguo = !v.semplice && colonna >= v.larghezza;  // the plain form wraps nothing
  v.origine = normalizzaposto({fila, colonna}, v.larghezza);
  v.cursore = v.termine = v.origine;
  v.ndisegnati = 0;
}

/// Sets the screen's size and lays the prompt line out at it.
void misuravista(Vista& v, const std::string& prompt, std::size_t larghezza,
                 std::size_t altezza, bool utf8) {
  v.larghezza = larghezza == 0 ? 80 : std::max<std::size_t>(larghezza, 2);
  v.altezza = altezza == 0 ? 24 : altezza;
  v.prompt = prompt;
  disponiprompt(v, utf8);
}

/// Draws the prompt line again under the line, and the line after it.
void ridisegnasotto(const Riga& r, Vista& v, std::string& eco) {
  spostacursore(v, v.termine, eco);
  risolviambiguo(v, eco);
  eco += '\n';
  eco += v.prompt;
  disponiprompt(v, r.utf8);
  risolviambiguo(v, eco);
  disegnadadiversa(r, v, eco);
}

}  // namespace

void disponivista(Vista& v, const std::string& prompt, std::size_t larghezza,
                  std::size_t altezza, bool utf8, std::string& eco) {
  v.dopocursore.clear();
  misuravista(v, prompt, larghezza, altezza, utf8);
  risolviambiguo(v, eco);
}

// A line whose rows, with the prompt line's, are more than the screen has
// is drawn afresh, since the cursor cannot go up past the screen's top.
void disegnariga(const Riga& r, Vista& v, std::string& eco) {
  if (v.semplice) return disegnapiana(r, v, eco);
  if (!disegnaaccodato(r, v, eco)) {
    bool cambiata = r.n != v.ndisegnati || std::memcmp(r.byte, v.disegnati, r.n) != 0;
    if (!cambiata && coincide(trovaposto(r, v, r.cursore), v.cursore)) return;
    Passo s = avviapassoriga(r, v);
    Cella c;
    while (prendicella(s, c)) {
    }
    std::size_t occupate = std::max(v.termine.fila, normalizzaposto(s.p, v.larghezza).fila) + 1;
    if (occupate > v.altezza) ridisegnasotto(r, v, eco);
    else disegnadadiversa(r, v, eco);
  }
  spostacursore(v, trovaposto(r, v, r.cursore), eco);
}

void ristampariga(const Riga& r, Vista& v, std::string& eco) {
  if (v.semplice) return ristampapiana(r, v, eco);
  ridisegnasotto(r, v, eco);
  spostacursore(v, trovaposto(r, v, r.cursore), eco);
}

void chiudivista(Vista& v, std::string& eco) {
  if (v.semplice) {  // the rest of the line, written again over itself
    eco += v.dopocursore;
    eco += '\n';
    return;
  }
  spostacursore(v, v.termine, eco);
  risolviambiguo(v, eco);
  eco += '\n';
}

void ridisegnariga(const Riga& r, Vista& v, const std::string& prompt, std::size_t larghezza,
                   std::size_t altezza, std::string& eco) {
  misuravista(v, prompt, larghezza, altezza, r.utf8);
  if (v.semplice) return ridisegnapiana(r, v, eco);
  risolviambiguo(v, eco);
  disegnadadiversa(r, v, eco);
  spostacursore(v, trovaposto(r, v, r.cursore), eco);
}

void testodisegnato(const Riga& r, const Vista& v, std::string& testo) {
  if (v.semplice) return aggiungitestopiano(r, v, testo);
  Vista copia;
  copia.larghezza = v.larghezza;
  copia.origine = copia.cursore = v.origine;
  Passo s = avviapassoriga(r, copia);
  std::string eco;
  scrivifino(copia, s, eco);
  testo += eco;
}
