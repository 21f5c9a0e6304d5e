// The line editor: the keys' actions on the line, and its drawing after each.

#include "editor.h"

#include "keys.h"

namespace {

/// Does the action `a` to the line (a move, an erase, the history); Enter,
/// the end of input and the reprint are the caller's.
void esegui(Riga& r, const Cronologia& h, Azione a) {
  // Left and Right move by whole characters, and only while one lies that way.
  switch (a) {
    case Azione::kSinistra: if (r.cursore > 0) r.cursore = arretracarattere(r, r.cursore); break;
    case Azione::kDestra: if (r.cursore < r.n) r.cursore = avanzacarattere(r, r.cursore); break;
    case Azione::kParolaSinistra: r.cursore = arretraparola(r, r.cursore); break;
    case Azione::kParolaDestra: r.cursore = avanzaparola(r, r.cursore); break;
    case Azione::kAllInizio: r.cursore = 0; break;
    case Azione::kAllaFine: r.cursore = r.n; break;
    // Delete and Backspace erase one whole character, after or before the cursor, and nothing at
    // the line's end or start.
    case Azione::kCancellaSotto:
      if (r.cursore < r.n) toglibyte(r, r.cursore, avanzacarattere(r, r.cursore));
      break;
    case Azione::kCancellaPrima:
      if (r.cursore > 0) toglibyte(r, arretracarattere(r, r.cursore), r.cursore);
      break;
    case Azione::kCancellaParola: toglibyte(r, arretraparola(r, r.cursore), r.cursore); break;
    case Azione::kCancellaRiga: toglibyte(r, 0, r.cursore); break;
    case Azione::kCancellaTutto: toglibyte(r, 0, r.n); break;
    // Ctrl+K drops everything from the cursor on by shortening the length alone; the cursor
    // already sits at the new end.
    case Azione::kTagliaFine: r.n = r.cursore; break;
    case Azione::kLetterale: r.letterale = true; break;
    case Azione::kSu: mostravoceprecedente(h, r); break;
    case Azione::kGiu: mostravocesuccessiva(h, r); break;
    case Azione::kNiente: case Azione::kInvio: case Azione::kFineIngresso:
    case Azione::kRistampa: break;
  }
}

}  // namespace

void iniziariga(Riga& r, Vista& v, const Cronologia& c, const std::string& prompt,
                std::size_t larghezza, std::size_t altezza, bool utf8, std::string& eco) {
  // Every field is reset, so a Riga can be reused for each prompt; the history position starts at
  // c.n.
  r.n = r.cursore = r.niniziato = 0;
  r.letterale = false;
  r.utf8 = utf8;
  r.voce = c.n;
  r.battuta.clear();
  disponivista(v, prompt, larghezza, altezza, utf8, eco);
}

EsitoRiga modificariga(Riga& r, Vista& v, Cronologia& h, unsigned char c,
                       const CaratteriRiga& m, std::string& eco) {
  // A character of several bytes is still being typed: a byte that goes on with it is taken, and
  // the line redrawn only once it is whole; any other byte first undoes the part typed and is then
  // handled afresh below.
  if (r.niniziato > 0) {
    bool completa;
    if (continuaforma(r, c, completa)) {
      if (completa) disegnariga(r, v, eco);
      return EsitoRiga::kAvanti;
    }
    scioglieforma(r);
  }
  // After the literal-next key, the byte goes in as text whatever action it would name.
  if (r.letterale) {
    r.letterale = false;
    inseriscibyte(r, &c, 1);
    disegnariga(r, v, eco);
    return EsitoRiga::kAvanti;
  }
  Azione a = trovaazione(c, m);
  switch (a) {
    case Azione::kInvio:
      registrariga(h, r);
      chiudivista(v, eco);
      return EsitoRiga::kFineRiga;
    // In a line that holds text, the end-of-input character does nothing but redraw.
    case Azione::kFineIngresso:
      if (r.n == 0) return EsitoRiga::kFineIngresso;
      break;
    case Azione::kRistampa:
      ristampariga(r, v, eco);
      return EsitoRiga::kAvanti;
    case Azione::kNiente:
      accogliebyte(r, c);
      break;
    default:
      esegui(r, h, a);
      break;
  }
  disegnariga(r, v, eco);
  return EsitoRiga::kAvanti;
}

void tastoriga(Riga& r, Vista& v, const Cronologia& h, const unsigned char* p, std::size_t n,
               const CaratteriRiga& m, std::string& eco) {
  // A key in the middle of a character undoes the part typed before its action.
  if (r.niniziato > 0) scioglieforma(r);
  esegui(r, h, trovaazione(codicetasto(p, n), m));
  disegnariga(r, v, eco);
}

void rimpiazzariga(Riga& r, Vista& v, const std::string& testo, std::string& eco) {
  if (r.niniziato > 0) scioglieforma(r);
  mettitesto(r, testo);
  disegnariga(r, v, eco);
}
