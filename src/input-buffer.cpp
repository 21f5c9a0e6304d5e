// The input buffer: its reads of standard input, and where a key ends as
// its bytes arrive.

#include "input-buffer.h"

#include <cstring>

#include "keys.h"
#include "screen.h"

namespace {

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

std::size_t misuratastoinarrivo(Ingresso& s) {
  for (;;) {
    std::size_t n = s.inlen - s.inpos;
    std::size_t k = misuratasto(reinterpret_cast<unsigned char*>(s.byte) + s.inpos, n,
                                s.piattaforma.caratteri.fineingresso);
    if (k != kTastoManca) return k;
    if (!attendiingresso(s.incolla ? -1 : kAttesaTastoMs) || !riempibuffer(s)) return n;
  }
}
