// The field a line read is stored into.

#include "field.h"

#include "utf8.h"

namespace {

void tieni(Campo& f, char c) {
  if (f.n < f.capacita) f.testo[f.n++] = c;
  else f.tagliato = true;
}

}  // namespace

void aggiungibyte(Campo& f, char c) {
  // A "\r" is held back until the next byte, which writes it first; one that no byte follows,
  // before the line end, is never kept.
  if (f.cr && !f.nul) tieni(f, '\r');
  f.cr = (c == '\r');
  if (c == '\0') f.nul = true;
  if (!f.cr && !f.nul) tieni(f, c);
}

void aggiungitesto(Campo& f, char c) {
  if (c == '\0') f.nul = true;
  if (!f.nul) tieni(f, c);
}

void chiudicampo(Campo& f, bool acaratteri) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(f.testo);
  if (f.tagliato && acaratteri && troncatoutf8(t, f.n)) f.n = inizioultimo(t, f.n);
  // testo needs capacita + 1 bytes: n can reach capacita.
  f.testo[f.n] = '\0';
}
