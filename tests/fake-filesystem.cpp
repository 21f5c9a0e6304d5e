// The system calls of the data side as the unit tests make them: each one the
// real call unless a test tells it to fail (fake-filesystem.h), put in the
// place of the real ones before the first test.

#include "fake-filesystem.h"

#include "syscalls.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

Guasti guasti;
std::atomic<int> sincronizzazioni{0}, troncamenti{0}, cartellesincronizzate{0},
    tentativiblocco{0}, aperture{0};

namespace {

/// Sets the error a call says it failed with: errno, or the last error on
/// Windows.
void fallitocon(int errore) {
#ifdef _WIN32
  SetLastError(static_cast<DWORD>(errore));
#else
  errno = errore;
#endif
}

/// Whether the open about to be made is refused, its error set.
bool aperturarifiutata() {
  ++aperture;
  int errore = guasti.apertura ? guasti.apertura() : 0;
  if (errore != 0) fallitocon(errore);
  return errore != 0;
}

long scrivi(Maniglia file, const char* dati, std::size_t n) {
  std::size_t k = guasti.scrittura ? guasti.scrittura(n) : n;
  return chiamatereali.scrivi(file, dati, k < n ? k : n);
}

bool sincronizza(Maniglia file) {
  int n = ++sincronizzazioni;
  if (guasti.sincronizzazionefallisce ||
      (guasti.sincronizzazionefallita && guasti.sincronizzazionefallita(n)))
    return false;
  return chiamatereali.sincronizza(file);
}

bool tronca(Maniglia file, std::uint64_t dimensione) {
  int n = ++troncamenti;
  if (guasti.troncafallisce || (guasti.tagliofallito && guasti.tagliofallito(n))) return false;
  return chiamatereali.tronca(file, dimensione);
}

bool chiudi(Maniglia file) {
  if (guasti.primadichiudere) guasti.primadichiudere();
  bool ok = chiamatereali.chiudi(file);
  return !guasti.chiusurafallisce && ok;
}

long leggi(Maniglia file, char* dati, std::size_t n, std::uint64_t dove) {
  return guasti.letturafallisce ? -1 : chiamatereali.leggi(file, dati, n, dove);
}

long leggiavanti(Maniglia file, char* dati, std::size_t n) {
  std::size_t massimo = guasti.letturamassima;
  return chiamatereali.leggiavanti(file, dati, massimo > 0 && massimo < n ? massimo : n);
}

bool blocca(Maniglia file, bool diprocesso) {
  ++tentativiblocco;
  int errore = guasti.bloccofallisce;
#ifndef _WIN32
  if (errore == 0 && !diprocesso) errore = guasti.bloccodifilefallisce;
#endif
  if (errore == 0) return chiamatereali.blocca(file, diprocesso);
  fallitocon(errore);
  return false;
}

bool sincronizzacartella(const char* nomefile) {
  ++cartellesincronizzate;
  return !guasti.cartellafallisce && chiamatereali.sincronizzacartella(nomefile);
}

#ifdef _WIN32
TipoVoce tipovoce(TipoVoce tipo) {
  return guasti.tiposconosciuto ? TipoVoce::dacontrollare : tipo;
}

Maniglia apri(const wchar_t* percorso, unsigned long accesso, unsigned long disposizione,
                    unsigned long attributi) {
  if (aperturarifiutata()) return INVALID_HANDLE_VALUE;
  if (guasti.scritturanegata && (accesso & GENERIC_WRITE) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return chiamatereali.apri(percorso, accesso, disposizione, attributi);
}

Maniglia cerca(const wchar_t* percorso, _WIN32_FIND_DATAW* voce, bool grande) {
  bool lungo = percorso[0] == L'\\' && percorso[1] == L'\\' && percorso[2] == L'?' &&
               percorso[3] == L'\\';
  // Asked with no room, the call tells the room the full form needs, NUL and all.
  DWORD pieno = GetFullPathNameW(percorso, 0, nullptr, nullptr);
  if (guasti.percorsicorti && !lungo && pieno > MAX_PATH) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return chiamatereali.cerca(percorso, voce, grande);
}
#else
unsigned char tipovoce(unsigned char tipo) {
#ifdef DT_UNKNOWN
  if (guasti.tiposconosciuto) return DT_UNKNOWN;
#endif
  return tipo;
}

int apri(const char* nomefile, int modo) {
  return aperturarifiutata() ? -1 : chiamatereali.apri(nomefile, modo);
}
#endif

/// Puts the calls of this file in the place of the real ones, before main;
/// the others (the unlock, the move of a read, a close with nothing to hear,
/// what a file is, its size and a folder's entries) stay the real ones,
/// which no test fails.
struct Installa {
  Installa() {
    ChiamateSistema c = chiamatereali;
    c.scrivi = scrivi;
    c.sincronizza = sincronizza;
    c.tronca = tronca;
    c.chiudi = chiudi;
    c.leggi = leggi;
    c.leggiavanti = leggiavanti;
    c.sincronizzacartella = sincronizzacartella;
    c.blocca = blocca;
    c.apri = apri;
    c.tipovoce = tipovoce;
#ifdef _WIN32
    c.cerca = cerca;
#endif
    chiamate = c;
  }
} installa;

}  // namespace
