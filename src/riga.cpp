// The line editor, as a terminal's own line mode edits: erase and kill
// characters, echo of what is kept.

#include "riga.h"

#include "utf8.h"

namespace {

void cancellacolonne(Riga& r, std::size_t quante, std::string& eco) {
  for (std::size_t i = 0; i < quante; ++i) eco += "\b \b";
  r.colonna -= quante < r.colonna ? quante : r.colonna;
}

/// Removes the last byte of `r`, or its last character when that is a
/// whole or begun UTF-8 form, and erases its echo.
void cancellaultimo(Riga& r, std::string& eco) {
  if (r.n == 0) return;
  std::size_t inizio = inizioultimo(r.byte, r.n);
  std::size_t quante = 0;
  for (std::size_t i = inizio; i < r.n; ++i) quante += r.colonne[i];
  r.n = inizio;
  cancellacolonne(r, quante, eco);
}

/// Echoes `c` and returns how many columns its echo took; 0 for the bytes
/// not echoed, and for a byte that goes on with a UTF-8 form.
std::size_t echeggia(Riga& r, unsigned char c, std::string& eco) {
  if ((c < 0x20 && c != '\t') || c == 0x7F) return 0;
  eco += static_cast<char>(c);
  if (c == '\t') {
    std::size_t prima = r.colonna;
    r.colonna = (r.colonna / 8 + 1) * 8;
    return r.colonna - prima;
  }
  if (!continuazione(c)) ++r.colonna;
  bool segue = r.n > 0 && continuazione(c) &&
               (continuazione(r.byte[r.n - 1]) || seguitiutf8(r.byte[r.n - 1]) > 0);
  return segue ? 0 : 1;
}

}  // namespace

void iniziariga(Riga& r, std::size_t colonna) {
  r.n = 0;
  r.colonna = colonna;
}

EsitoRiga modificariga(Riga& r, unsigned char c, const CaratteriRiga& m, std::string& eco) {
  if (c == '\n') {
    eco += '\n';
    return EsitoRiga::kFineRiga;
  }
  if (c == m.fine) return r.n > 0 ? EsitoRiga::kAvanti : EsitoRiga::kFineIngresso;
  if (c == m.cancella) {
    cancellaultimo(r, eco);
  } else if (c == m.cancellariga) {
    while (r.n > 0) cancellaultimo(r, eco);
  } else if (r.n < kMaxRiga) {
    r.colonne[r.n] = static_cast<unsigned char>(echeggia(r, c, eco));
    r.byte[r.n++] = c;
  }
  return EsitoRiga::kAvanti;
}
