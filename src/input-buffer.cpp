// The input buffer and its rules.

#include "input-buffer.h"

#include <cstring>

#include "keys.h"
#include "screen.h"

namespace {

/// The markers a terminal puts around pasted text, once asked to.
const char kInizioIncolla[] = "\x1b[200~";
const char kFineIncolla[] = "\x1b[201~";

/// One read of standard input into `dati` (room for `n` bytes): the
/// platform's own read of a file name's line where it completes names in
/// the lines it edits itself.
Letti leggi(const Ingresso& s, char* dati, std::size_t n) {
  if (s.completa == 0 || s.piattaforma.leggirigacompletando == nullptr)
    return leggiingresso(dati, n);
  RigaFile r;
  r.capacita = s.completa;
  r.prompt = rigacorrente();
  return s.piattaforma.leggirigacompletando(dati, n, r);
}

}  // namespace

std::chrono::steady_clock::time_point misuraadesso(const Ingresso& s) {
  if (s.piattaforma.ora != nullptr) return s.piattaforma.ora();
  return std::chrono::steady_clock::now();
}

bool riempibuffer(Ingresso& s, bool attende) {
  if (s.finito) return false;
  if (s.inpos > 0) {
    std::memmove(s.byte, s.byte + s.inpos, s.inlen - s.inpos);
    s.inlen -= s.inpos;
    s.inpos = 0;
  }
  if (s.inlen == sizeof s.byte) return false;
  for (;;) {
    if (attende) svuotauscita();
    Letti l = leggi(s, s.byte + s.inlen, sizeof s.byte - s.inlen);
    if (l.tipo == Letti::kByte) {
      s.inlen += l.n;
      return true;
    }
    if (l.tipo == Letti::kFine) {
      s.finito = true;
      return false;
    }
    if (s.riprendi != nullptr) s.riprendi(s, l.tipo);
    attende = true;
  }
}

bool attendibyte(Ingresso& s) { return s.inpos < s.inlen || riempibuffer(s); }

void chiudiingresso(Ingresso& s) {
  s.inpos = s.inlen;
  s.finito = true;
}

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

std::size_t misuratastoinarrivo(Ingresso& s) {
  for (;;) {
    std::size_t n = s.inlen - s.inpos;
    std::size_t k = misuratasto(reinterpret_cast<unsigned char*>(s.byte) + s.inpos, n,
                                s.piattaforma.caratteri.fineingresso);
    if (k != kTastoManca) return k;
    if (!attendiingresso(s.incolla ? -1 : kAttesaTastoMs) || !riempibuffer(s)) return n;
  }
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
