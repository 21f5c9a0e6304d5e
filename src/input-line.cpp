// Feeding the line editor from the input buffer, and its redraws.

#include "input-line.h"

#include <string>

#include "completion-screen.h"
#include "line-ends.h"
#include "screen.h"

namespace {

const unsigned char kEsc = 0x1B;

/// The terminal's size, where it tells it; the plain form takes none.
void leggidimensioni(const Ingresso& s, std::size_t& righe, std::size_t& colonne) {
  righe = colonne = 0;
  if (s.piattaforma.dimensioni != nullptr && !s.piattaforma.semplice)
    s.piattaforma.dimensioni(righe, colonne);
}

/// Draws the line in hand afresh after the screen was drawn again.
void ridisegnarigainmano(Ingresso& s) {
  std::size_t righe, colonne;
  leggidimensioni(s, righe, colonne);
  std::string eco;
  ridisegnariga(s.riga, s.vista, rigacorrente(), colonne, righe, eco);
  echeggia(eco);
}

void ridisegnaingresso(Ingresso& s) {
  if (ridisegnaschermo() && s.inriga) ridisegnarigainmano(s);
}

void ripetiprompt() {
  if (!ecoinuscita()) return;
  std::string prompt = "\n" + rigacorrente();
  aggiungiuscita(prompt.data(), prompt.size());
}

/// Hands the line editor the next key or byte from the buffer, and echoes
/// what it drew.  `c` is the byte taken, ESC for a key of several bytes.
EsitoRiga passaallariga(Ingresso& s, unsigned char& c) {
  const CaratteriRiga& m = s.piattaforma.caratteri;
  std::string eco;
  EsitoRiga e = EsitoRiga::kAvanti;
  c = prossimobyte(s);
  if (c == '\t' && s.completa > 0 && !s.incolla && !s.riga.letterale) {
    ++s.inpos;
    completariga(s);
    return e;
  }
  s.dopotab = false;
  if (s.riga.letterale) {  // the next byte, not the next key
    ++s.inpos;
    e = modificariga(s.riga, s.vista, s.cronologia, c, m, eco);
  } else if (saltafineincollata(s, c)) {
    ++s.inpos;
  } else if (c == kEsc) {
    std::size_t k = misuratastoinarrivo(s);
    if (prendimarcaincolla(s, k)) return e;
    tastoriga(s.riga, s.vista, s.cronologia, reinterpret_cast<unsigned char*>(s.byte) + s.inpos,
              k, m, eco);
    s.inpos += k;
  } else {
    ++s.inpos;
    e = modificariga(s.riga, s.vista, s.cronologia, c, m, eco);
  }
  echeggia(eco);
  return e;
}

/// Feeds the line editor from the buffer until Enter.  Returns false at the
/// end of input.  `invio` is the byte that ended it.
bool leggifinoallinvio(Ingresso& s, unsigned char& invio) {
  for (;;) {
    if (!attendibyte(s)) return false;
    EsitoRiga e = passaallariga(s, invio);
    if (e == EsitoRiga::kFineRiga) return true;
    if (e == EsitoRiga::kFineIngresso) {
      chiudiingresso(s);
      return false;
    }
  }
}

}  // namespace

bool leggirigaeditata(Ingresso& s, Campo& f) {
  saltadopocr(s);
  std::size_t righe, colonne;
  leggidimensioni(s, righe, colonne);
  std::string eco;
  iniziariga(s.riga, s.vista, s.cronologia, ecoinuscita() ? rigacorrente() : std::string(),
             colonne, righe, s.utf8, eco);
  echeggia(eco);
  s.inriga = true;
  unsigned char invio = 0;
  bool letta = leggifinoallinvio(s, invio);
  s.inriga = false;
  if (!letta) return false;
  std::string testo;
  testodisegnato(s.riga, s.vista, testo);
  testo += '\n';
  annotaschermo(testo.data(), testo.size());
  dopofineriga(s, invio);
  for (std::size_t i = 0; i < s.riga.n; ++i) aggiungitesto(f, static_cast<char>(s.riga.byte[i]));
  return true;
}

// The terminal's size changed at a wait in the foreground (a line, a key):
// the screen and the line in hand are laid out at the new width, so that a
// terminal that does not reflow keeps no row cut at the old one.
void riprendiingresso(Ingresso& s, Letti::Tipo tipo) {
  if (tipo == Letti::kRipresa) ridisegnaingresso(s);
  else if (tipo == Letti::kMisura) {
    if (!s.piattaforma.semplice) ridisegnaingresso(s);
  } else {
    ripetiprompt();
  }
}
