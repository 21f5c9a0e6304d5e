// The editor's table of keys.  The order is the order of precedence where
// the terminal's editing characters fall on a key of the table's own: Enter
// before all, the terminal's end of input and reprint next, Backspace and
// DEL erase before the terminal's kill and word erase.

#include "key-table.h"

#include "keys.h"

namespace {

const VoceTasto kTasti[] = {
    {'\r', nullptr, Azione::kInvio},
    {'\n', nullptr, Azione::kInvio},
    {0, &CaratteriRiga::fineingresso, Azione::kFineIngresso},
    {0, &CaratteriRiga::ristampa, Azione::kRistampa},
    {0, &CaratteriRiga::cancella, Azione::kCancellaPrima},
    {0x7F, nullptr, Azione::kCancellaPrima},  // DEL
    {0x08, nullptr, Azione::kCancellaPrima},  // Backspace
    {0, &CaratteriRiga::cancellariga, Azione::kCancellaRiga},
    {0, &CaratteriRiga::cancellaparola, Azione::kCancellaParola},
    {0, &CaratteriRiga::letterale, Azione::kLetterale},
    {0x01, nullptr, Azione::kAllInizio},      // Ctrl+A
    {0x05, nullptr, Azione::kAllaFine},        // Ctrl+E
    {0x0B, nullptr, Azione::kTagliaFine},  // Ctrl+K
    {kTastoSinistra, nullptr, Azione::kSinistra},
    {kTastoDestra, nullptr, Azione::kDestra},
    {kTastoParolaSinistra, nullptr, Azione::kParolaSinistra},
    {kTastoParolaDestra, nullptr, Azione::kParolaDestra},
    {kTastoInizio, nullptr, Azione::kAllInizio},
    {kTastoFine, nullptr, Azione::kAllaFine},
    {kTastoCanc, nullptr, Azione::kCancellaSotto},
    {kTastoSu, nullptr, Azione::kSu},
    {kTastoGiu, nullptr, Azione::kGiu},
    {kTastoEsc, nullptr, Azione::kCancellaTutto},
    {kTastoAlt + 'b', nullptr, Azione::kParolaSinistra},
    {kTastoAlt + 'f', nullptr, Azione::kParolaDestra},
    {kTastoAlt + 0x7F, nullptr, Azione::kCancellaParola},
    {kTastoAlt + 0x08, nullptr, Azione::kCancellaParola},
    {kTastoAlt, &CaratteriRiga::cancella, Azione::kCancellaParola},
};

}  // namespace

const VoceTasto* elencatasti(std::size_t& n) {
  n = sizeof kTasti / sizeof kTasti[0];
  return kTasti;
}

int codicedivoce(const VoceTasto& t, const CaratteriRiga& m) {
  if (t.carattere == nullptr) return t.codice;
  int c = m.*t.carattere;
  return c < 0 ? -1 : t.codice + c;
}

Azione trovaazione(int codice, const CaratteriRiga& m) {
  if (codice < 0) return Azione::kNiente;
  for (const VoceTasto& t : kTasti)
    if (codicedivoce(t, m) == codice) return t.azione;
  return Azione::kNiente;
}
