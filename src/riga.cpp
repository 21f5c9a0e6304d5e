// The line editor.  Each byte kept is
// echoed as it is taken; a UTF-8 form is echoed once whole, so that a cut
// one shows as "?" and never reaches the terminal in pieces.

#include "riga.h"

#include <cstring>

#include "utf8.h"

namespace {

// How each kept byte shows, in its segno: the first byte of a character
// carries kInizio and the columns the character took.
const unsigned char kInizio = 0x80;
const unsigned char kColonne = 0x0F;
const unsigned char kVista = 0x30;
const unsigned char kCome = 0x00;       // the byte itself
const unsigned char kControllo = 0x10;  // "^" and a letter
const unsigned char kIgnoto = 0x20;     // "?"
const unsigned char kMuto = 0x30;       // nothing: the rest of a "?"

void mostra(unsigned char b, unsigned char segno, std::string& eco) {
  switch (segno & kVista) {
    case kCome: eco += static_cast<char>(b); break;
    case kControllo:
      eco += '^';
      eco += static_cast<char>(b ^ 0x40);  // "^[" for ESC, "^?" for DEL
      break;
    case kIgnoto: eco += '?'; break;
    default: break;
  }
}

/// Keeps the `k` bytes of one character (or of the marks that go on with
/// the character before, when not `inizio`) and echoes them; the whole
/// character is dropped, unechoed, when the line has no room for it.
void tieni(Riga& r, const unsigned char* b, std::size_t k, unsigned char vista,
           std::size_t colonne, bool inizio, std::string& eco) {
  if (r.n + k > kMaxRiga) return;
  for (std::size_t i = 0; i < k; ++i) {
    unsigned char segno = i == 0 ? vista : vista == kIgnoto ? kMuto : vista;
    if (i == 0 && inizio) segno |= kInizio | static_cast<unsigned char>(colonne);
    r.byte[r.n] = b[i];
    r.segno[r.n++] = segno;
    mostra(b[i], segno, eco);
  }
  r.colonna += colonne;
}

void tieniuno(Riga& r, unsigned char c, unsigned char vista, std::size_t colonne,
              std::string& eco) {
  tieni(r, &c, 1, vista, colonne, true, eco);
}

/// The UTF-8 form begun in `r` was cut short: each of its bytes is one
/// character that is not well-formed.
void risolvi(Riga& r, std::string& eco) {
  std::size_t k = r.niniziato;
  r.niniziato = 0;
  for (std::size_t i = 0; i < k; ++i) tieniuno(r, r.iniziato[i], kIgnoto, 1, eco);
}

/// The UTF-8 form begun in `r` has all its bytes: keeps it as a character,
/// or as marks over the character before.
void chiudi(Riga& r, std::string& eco) {
  std::size_t k = r.niniziato;
  if (lunghezzautf8(r.iniziato, k) != k) {
    risolvi(r, eco);
    return;
  }
  r.niniziato = 0;
  char32_t c = puntoutf8(r.iniziato, k);
  if (nascosto(c)) {
    tieni(r, r.iniziato, k, kIgnoto, 1, true, eco);
  } else if (combinante(c)) {
    tieni(r, r.iniziato, k, kCome, 0, r.n == 0, eco);
  } else {
    tieni(r, r.iniziato, k, kCome, largo(c) ? 2 : 1, true, eco);
  }
}

/// Keeps the byte `c` as text.
void carattere(Riga& r, unsigned char c, std::string& eco) {
  if (c == '\t') {
    tieniuno(r, c, kCome, 8 - r.colonna % 8, eco);
  } else if (c < 0x20 || c == 0x7F) {
    tieniuno(r, c, kControllo, 2, eco);
  } else if (c < 0x80) {
    tieniuno(r, c, kCome, 1, eco);
  } else if (!r.utf8) {
    tieniuno(r, c, c < 0xA0 ? kIgnoto : kCome, 1, eco);  // C1 controls hidden
  } else if (seguitiutf8(c) > 0) {
    r.iniziato[0] = c;
    r.niniziato = 1;
  } else {
    tieniuno(r, c, kIgnoto, 1, eco);
  }
}

/// Where the last character kept starts.
std::size_t ultimo(const Riga& r) {
  std::size_t j = r.n - 1;
  while (j > 0 && !(r.segno[j] & kInizio)) --j;
  return j;
}

void cancellaultimo(Riga& r, std::string& eco) {
  if (r.n == 0) return;
  std::size_t j = ultimo(r);
  std::size_t colonne = 0;
  for (std::size_t i = j; i < r.n; ++i) colonne += r.segno[i] & kColonne;
  r.n = j;
  for (std::size_t i = 0; i < colonne; ++i) eco += "\b \b";
  r.colonna -= colonne < r.colonna ? colonne : r.colonna;
}

bool ultimobianco(const Riga& r) {
  unsigned char c = r.byte[ultimo(r)];
  return c == ' ' || c == '\t';
}

/// Erases the spaces and tabs before the cursor, then the word before them.
void cancellaparola(Riga& r, std::string& eco) {
  while (r.n > 0 && ultimobianco(r)) cancellaultimo(r, eco);
  while (r.n > 0 && !ultimobianco(r)) cancellaultimo(r, eco);
}

}  // namespace

void iniziariga(Riga& r, std::size_t colonna, bool utf8) {
  r.n = 0;
  r.niniziato = 0;
  r.letterale = false;
  r.utf8 = utf8;
  r.colonna0 = r.colonna = colonna;
}

EsitoRiga modificariga(Riga& r, unsigned char c, const CaratteriRiga& m, std::string& eco) {
  if (r.niniziato > 0) {
    if (continuazione(c)) {
      r.iniziato[r.niniziato++] = c;
      if (r.niniziato == seguitiutf8(r.iniziato[0]) + 1) chiudi(r, eco);
      return EsitoRiga::kAvanti;
    }
    risolvi(r, eco);
  }
  if (r.letterale) {
    r.letterale = false;
    carattere(r, c, eco);
    return EsitoRiga::kAvanti;
  }
  if (c == '\r' || c == '\n') {
    eco += '\n';
    return EsitoRiga::kFineRiga;
  }
  if (c == m.fine) return r.n == 0 ? EsitoRiga::kFineIngresso : EsitoRiga::kAvanti;
  if (c == m.cancella || c == 0x7F || c == 0x08) cancellaultimo(r, eco);
  else if (c == m.cancellariga) while (r.n > 0) cancellaultimo(r, eco);
  else if (c == m.cancellaparola) cancellaparola(r, eco);
  else if (c == m.ristampa) return EsitoRiga::kRistampa;
  else if (c == m.letterale) r.letterale = true;
  else carattere(r, c, eco);
  return EsitoRiga::kAvanti;
}

void riecheggia(Riga& r, std::string& eco) {
  r.colonna = r.colonna0;
  for (std::size_t i = 0; i < r.n; ++i) {
    mostra(r.byte[i], r.segno[i], eco);
    r.colonna += r.segno[i] & kColonne;
  }
}
