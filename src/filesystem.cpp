// The parts of the file system that are the same on every platform: device
// names, the lock wait, the marks a file may start with, and what an append
// writes.

#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "syscalls.h"
#include "filesystem.h"

namespace {
int attesalucchetto = 10000;
void (*avvisoattesa)() = nullptr;
}  // namespace

bool nomedispositivo(const char* nomefile) {
  const char* componente = nomefile;
  if (std::isalpha(static_cast<unsigned char>(nomefile[0])) && nomefile[1] == ':')
    componente = nomefile + 2;
  for (const char* c = componente; *c != '\0'; ++c)
    if (*c == '\\' || *c == '/') componente = c + 1;
  std::string base(componente, std::strcspn(componente, ".:"));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.pop_back();
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const char* nome : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (base == nome) return true;
  if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
    return false;
  std::string numero = base.substr(3);
  return (numero.size() == 1 && numero[0] >= '0' && numero[0] <= '9') ||
         numero == "\xC2\xB9" || numero == "\xC2\xB2" || numero == "\xC2\xB3";
}

void impostaattesalucchetto(int millisecondi) { attesalucchetto = millisecondi; }

void impostaavvisoattesa(void (*avviso)()) { avvisoattesa = avviso; }

Attesa iniziaattesa() {
  return {std::chrono::steady_clock::now() + std::chrono::milliseconds(attesalucchetto), false};
}

bool attendi(Attesa& a, const std::function<bool()>& prova) {
  for (;;) {
    if (prova()) return true;
    if (std::chrono::steady_clock::now() >= a.limite) return false;
    if (!a.avvisata && avvisoattesa != nullptr) avvisoattesa();
    a.avvisata = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

bool trovabomutf16(const unsigned char* p, std::size_t n) {
  return n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF));
}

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
  bool ok = finedati == dimensione || (chiamate.tronca(file, finedati) && chiamate.sincronizza(file));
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

bool accettarighe(const char* nomefile, Attesa& a) {
  Maniglia file;
  if (!aprilettura(nomefile, file, a)) return false;
  unsigned char primi[2];
  long r = chiamate.leggi(file, reinterpret_cast<char*>(primi), sizeof primi, 0);
  chiudifile(file);
  return r >= 0 && !trovabomutf16(primi, static_cast<std::size_t>(r));
}
