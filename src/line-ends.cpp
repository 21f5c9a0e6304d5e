// The rules of line ends and pastes: what belongs to a CR, a paste's
// markers, and the runs of line ends inside a paste.

#include "line-ends.h"

#include <chrono>
#include <cstring>

#include "screen.h"

namespace {

/// The markers a terminal puts around pasted text, once asked to.
const char kInizioIncolla[] = "\x1b[200~";
const char kFineIncolla[] = "\x1b[201~";

}  // namespace

// A CR is an Enter of its own: a script answers an empty field with one.
// What is behind it is there now, or is looked for at the next read.
void segnacr(Ingresso& s) {
  s.crinattesa = false;
  if (s.inpos == s.inlen && attendiingresso(0)) riempibuffer(s, false);
  if (s.inpos == s.inlen) {
    s.crinattesa = true;
    s.istantecr = misuraadesso(s);
  } else if (prossimobyte(s) == '\n') {
    ++s.inpos;
  }
}

void saltadopocr(Ingresso& s) {
  if (!s.crinattesa) return;
  s.crinattesa = false;
  auto passati = std::chrono::duration_cast<std::chrono::milliseconds>(
                     misuraadesso(s) - s.istantecr).count();
  if (passati >= kAttesaTastoMs) return;
  svuotauscita();
  if (attendiingresso(static_cast<int>(kAttesaTastoMs - passati)) && riempibuffer(s, false) &&
      prossimobyte(s) == '\n')
    ++s.inpos;
}

void dopofineriga(Ingresso& s, unsigned char c) {
  if (s.incolla) s.dopofine = true;
  else if (c == '\r') segnacr(s);
}

bool saltafineincollata(Ingresso& s, unsigned char c) {
  if (s.incolla && s.dopofine && (c == '\r' || c == '\n')) return true;
  s.dopofine = false;
  return false;
}

bool prendimarcaincolla(Ingresso& s, std::size_t k) {
  const char* p = s.byte + s.inpos;
  bool inizio = k == sizeof kInizioIncolla - 1 && std::memcmp(p, kInizioIncolla, k) == 0;
  bool fine = k == sizeof kFineIncolla - 1 && std::memcmp(p, kFineIncolla, k) == 0;
  if (!inizio && !fine) return false;
  s.incolla = inizio;
  s.dopofine = false;
  s.inpos += k;
  return true;
}
