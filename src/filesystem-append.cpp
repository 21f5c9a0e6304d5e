// How an append is put together and written, the same on every platform: the
// bytes it writes after the file's last line, its one write under the lock,
// and the size it puts back when anything fails.

#include <cstring>

#include "filesystem-append.h"
#include "filesystem-bom.h"
#include "syscalls.h"

namespace {

/// Moves `finedati`, the end of `file` whose last byte is a NUL, back to where
/// the run of NULs that reaches the end starts, and puts into `ultimo` the
/// byte before it (-1 when the file holds NULs alone); false when a read
/// fails.
bool saltanulfinali(Maniglia file, std::uint64_t& finedati, int& ultimo) {
  char pezzo[64 * 1024];  // a long run (a hole at the end) in few reads
  while (finedati > 0) {
    std::size_t n = finedati < sizeof pezzo ? static_cast<std::size_t>(finedati) : sizeof pezzo;
    if (chiamate.leggi(file, pezzo, n, finedati - n) != static_cast<long>(n)) return false;
    std::size_t k = n;
    while (k > 0 && pezzo[k - 1] == '\0') --k;
    finedati -= n - k;
    if (k > 0) {
      ultimo = static_cast<unsigned char>(pezzo[k - 1]);
      return true;
    }
  }
  ultimo = -1;
  return true;
}

}  // namespace

std::size_t componiaggiunta(Maniglia file, std::uint64_t dimensione, const char* riga,
                            std::size_t n, char (&dati)[kMaxAggiunta], std::uint64_t& finedati) {
  if (n > kMaxRecord) return 0;
  int ultimo = -1;
  finedati = dimensione;
  if (dimensione > 0) {
    // The first bytes as they are under the lock: another program may have
    // saved the file as UTF-16 since adding looked.
    unsigned char primi[2];
    std::size_t quanti = dimensione < 2 ? 1 : 2;
    if (chiamate.leggi(file, reinterpret_cast<char*>(primi), quanti, 0) !=
            static_cast<long>(quanti) ||
        trovabomutf16(primi, quanti))
      return 0;
    char c;
    if (chiamate.leggi(file, &c, 1, dimensione - 1) != 1) return 0;
    ultimo = static_cast<unsigned char>(c);
    if (ultimo == 0 && !saltanulfinali(file, finedati, ultimo)) return 0;
  }
  const char* fineriga = ultimo == '\r' ? "\n" : ultimo < 0 || ultimo == '\n' ? "" : kFineRiga;
  std::size_t k = std::strlen(fineriga);
  std::memcpy(dati, fineriga, k);
  std::memcpy(dati + k, riga, n);
  return k + n;
}

bool scriviaggiunta(Maniglia file, std::uint64_t dimensione, std::uint64_t finedati,
                    const char* dati, std::size_t k, bool (*chiudi)(Maniglia file)) {
  if (k == 0) return false;
  long scritti = 0;
  bool ok = finedati == dimensione ||
            (chiamate.tronca(file, finedati) && chiamate.sincronizza(file));
  if (ok) {
    scritti = chiamate.scrivi(file, dati, k);
    ok = scritti == static_cast<long>(k) && chiamate.sincronizza(file) && chiudi(file);
  }
  if (!ok) riportadimensione(file, finedati, dimensione,
                             scritti > 0 ? static_cast<std::uint64_t>(scritti) : 0);
  return ok;
}

bool riportadimensione(Maniglia file, std::uint64_t finedati, std::uint64_t dimensione,
                       std::uint64_t scritti) {
  bool tolto = chiamate.tronca(file, finedati);
  // Where what was written could not be dropped, the size found comes back
  // only when that cuts none of it: a record cut short would read as data.
  bool ridato = finedati == dimensione ||
                ((tolto || finedati + scritti <= dimensione) && chiamate.tronca(file, dimensione));
  bool sincronizzato = chiamate.sincronizza(file);
  return (tolto || scritti == 0) && ridato && sincronizzato;
}
