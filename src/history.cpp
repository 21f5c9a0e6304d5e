// The history of the lines entered.

#include "history.h"

#include <utility>

void registrariga(Cronologia& c, const Riga& r) {
  std::string linea(reinterpret_cast<const char*>(r.byte), r.n);
  // An empty line, or the same text as the newest entry, adds nothing, so Enter twice on one line
  // keeps one entry.
  if (linea.empty() || (c.n > 0 && c.voci[c.n - 1] == linea)) return;
  if (c.n == kMaxCronologia) {
    // When full, each entry moves down one place and the oldest drops, so the new line goes in at
    // index 49.
    for (std::size_t i = 1; i < c.n; ++i) c.voci[i - 1] = std::move(c.voci[i]);
    --c.n;
  }
  c.voci[c.n++] = std::move(linea);
}

void mostravoceprecedente(const Cronologia& c, Riga& r) {
  if (r.voce == 0) return;
  // When leaving the typed line (voce equal to c.n), its text is kept in battuta for Down to bring
  // back.
  if (r.voce == c.n) r.battuta.assign(reinterpret_cast<char*>(r.byte), r.n);
  mettitesto(r, c.voci[--r.voce]);
}

void mostravocesuccessiva(const Cronologia& c, Riga& r) {
  // voce runs from 0 to c.n, and c.n stands for the typed line.
  if (r.voce >= c.n) return;
  ++r.voce;
  mettitesto(r, r.voce == c.n ? r.battuta : c.voci[r.voce]);
}

void svuotacronologia(Cronologia& c) {
  for (std::size_t i = 0; i < c.n; ++i) c.voci[i].clear();
  c.n = 0;
}
