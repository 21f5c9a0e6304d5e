// The cells of a line on the screen.

#include "line-cells.h"

#include <algorithm>
#include <array>

#include "utf8.h"

namespace {

const unsigned char kSpazi[] = "        ";  // a tab's columns, at most 8
const unsigned char kCaret[] = "^";
const unsigned char kIgnoto[] = "?";

/// The letter after "^" that shows the control byte `c` ("^[" for ESC,
/// "^?" for DEL).
const unsigned char* mostracontrollo(unsigned char c) {
  static const std::array<unsigned char, 256> lettere = [] {
    std::array<unsigned char, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<unsigned char>(i ^ 0x40);
    return t;
  }();
  return &lettere[c];
}

/// Puts a cell at the walk's place, wrapping first when it does not fit in
/// the row: a wide character one column short of it leaves a padding space
/// in the last column, so that nothing old stays there.
void collocacella(Passo& s, const unsigned char* t, std::size_t n, std::size_t colonne) {
  if (colonne > 0 && s.p.colonna + colonne > s.larghezza) {
    if (s.p.colonna < s.larghezza) s.coda[s.ncoda++] = Cella{s.p, kSpazi, 1, 1, s.i, true};
    s.p = {s.p.fila + 1, 0};
  }
  s.coda[s.ncoda++] = Cella{s.p, t, n, colonne, s.i, false};
  s.p.colonna += colonne;
}

}  // namespace

Posto normalizzaposto(Posto p, std::size_t larghezza) {
  if (p.colonna >= larghezza) return {p.fila + 1, 0};
  return p;
}

bool precede(Posto a, Posto b) {
  return a.fila < b.fila || (a.fila == b.fila && a.colonna < b.colonna);
}

bool coincide(Posto a, Posto b) { return a.fila == b.fila && a.colonna == b.colonna; }

Passo avviapasso(const unsigned char* b, std::size_t n, bool utf8, std::size_t larghezza,
                 std::size_t i, Posto p) {
  Passo s{b, n, utf8, larghezza, i, p, {}, 0, 0};
  return s;
}

Passo avviapassoriga(const Riga& r, const Vista& v) {
  return avviapasso(r.byte, r.n, r.utf8, v.larghezza, 0, v.origine);
}

void calcolacelle(Passo& s) {
  const unsigned char* b = s.b + s.i;
  std::size_t u = misuraunita(s.b, s.n, s.i, s.utf8);
  std::size_t fine = saltacarattere(s.b, s.n, s.i, s.utf8);
  unsigned char c = b[0];
  s.ncoda = s.dato = 0;
  if (c == '\t') {
    std::size_t colonna = s.p.colonna >= s.larghezza ? 0 : s.p.colonna;
    std::size_t fermata = std::min((colonna / 8 + 1) * 8, s.larghezza);
    collocacella(s, kSpazi, fermata - colonna, fermata - colonna);
  } else if (c < 0x20 || c == 0x7F) {
    collocacella(s, kCaret, 1, 1);
    collocacella(s, mostracontrollo(c), 1, 1);
  } else if (c < 0x80) {
    collocacella(s, b, 1, 1);
  } else if (!s.utf8 || u == 1) {
    bool visto = !s.utf8 && c >= 0xA0;  // C1 controls and broken forms hidden
    collocacella(s, visto ? b : kIgnoto, 1, 1);
  } else {
    char32_t punto = puntoutf8(b, u);
    if (nascosto(punto)) collocacella(s, kIgnoto, 1, 1);
    else collocacella(s, b, u, colonnedi(punto));
  }
  if (fine > s.i + u) collocacella(s, b + u, fine - s.i - u, 0);  // the marks over it
  s.i = fine;
}

bool prendicella(Passo& s, Cella& c) {
  if (s.dato == s.ncoda) {
    if (s.i >= s.n) return false;
    calcolacelle(s);
  }
  c = s.coda[s.dato++];
  return true;
}

Posto trovaposto(const Riga& r, const Vista& v, std::size_t k) {
  Passo s = avviapassoriga(r, v);
  Cella c;
  while (prendicella(s, c))
    if (c.carattere == k && !c.riempitivo) return normalizzaposto(c.posto, v.larghezza);
  return normalizzaposto(s.p, v.larghezza);
}
