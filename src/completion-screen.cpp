// Tab's completion of a file name on the screen.

#include "completion-screen.h"

#include <cstring>
#include <string>
#include <vector>

#include "completion.h"
#include "screen.h"

namespace {

/// The candidates under the line, then the prompt line and the line again;
/// the screen remembers them as it does any text.
void elencasotto(Ingresso& s, const std::vector<std::string>& nomi) {
  std::string eco, testo;
  testodisegnato(s.riga, s.vista, testo);
  chiudivista(s.vista, eco);
  std::string elenco = elencocandidati(nomi, s.vista.larghezza) + s.vista.prompt;
  eco += elenco;
  testo += '\n' + elenco;
  annotaschermo(testo.data(), testo.size());
  ridisegnariga(s.riga, s.vista, s.vista.prompt, s.vista.larghezza, s.vista.altezza, eco);
  echeggia(eco);
}

}  // namespace

void completariga(Ingresso& s) {
  bool secondo = s.dopotab;
  s.dopotab = false;
  Riga& riga = s.riga;
  if (riga.cursore != riga.n || riga.niniziato > 0) return;
  Completamento c = completa(reinterpret_cast<const char*>(riga.byte), riga.n, s.completa,
                             false);
  if (c.nomi.empty()) return;
  s.dopotab = true;
  if (c.testo.size() != riga.n || std::memcmp(c.testo.data(), riga.byte, riga.n) != 0) {
    std::string eco;
    rimpiazzariga(riga, s.vista, c.testo, eco);
    echeggia(eco);
  } else if (secondo && c.nomi.size() > 1) {
    elencasotto(s, c.nomi);
  }
}
