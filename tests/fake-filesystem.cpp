#include "fake-filesystem.h"

#include "filesystem-calls.h"
#include "filesystem-system.h"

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

}  // namespace

long chiamascrivi(maniglia file, const char* dati, std::size_t n) {
  std::size_t k = guasti.scrittura ? guasti.scrittura(n) : n;
  return sistemascrivi(file, dati, k < n ? k : n);
}

bool chiamasincronizza(maniglia file) {
  int n = ++sincronizzazioni;
  if (guasti.sincronizzazionefallisce ||
      (guasti.sincronizzazionefallita && guasti.sincronizzazionefallita(n)))
    return false;
  return sistemasincronizza(file);
}

bool chiamatronca(maniglia file, std::uint64_t dimensione) {
  int n = ++troncamenti;
  if (guasti.troncafallisce || (guasti.tagliofallito && guasti.tagliofallito(n))) return false;
  return sistematronca(file, dimensione);
}

bool chiamachiudi(maniglia file) {
  if (guasti.primadichiudere) guasti.primadichiudere();
  bool ok = sistemachiudi(file);
  return !guasti.chiusurafallisce && ok;
}

long chiamaleggi(maniglia file, char* dati, std::size_t n, std::uint64_t dove) {
  return guasti.letturafallisce ? -1 : sistemaleggi(file, dati, n, dove);
}

long chiamaleggiavanti(maniglia file, char* dati, std::size_t n) {
  std::size_t massimo = guasti.letturamassima;
  return sistemaleggiavanti(file, dati, massimo > 0 && massimo < n ? massimo : n);
}

bool chiamablocca(maniglia file, bool diprocesso) {
  ++tentativiblocco;
  int errore = guasti.bloccofallisce;
#ifndef _WIN32
  if (errore == 0 && !diprocesso) errore = guasti.bloccodifilefallisce;
#endif
  if (errore == 0) return sistemablocca(file, diprocesso);
  fallitocon(errore);
  return false;
}

void chiamasblocca(maniglia file, bool diprocesso) { sistemasblocca(file, diprocesso); }

bool chiamasincronizzacartella(const char* nomefile) {
  ++cartellesincronizzate;
  return !guasti.cartellafallisce && sistemasincronizzacartella(nomefile);
}

#ifdef _WIN32
tipovoce chiamatipovoce(tipovoce tipo) {
  return guasti.tiposconosciuto ? tipovoce::dacontrollare : tipo;
}

maniglia chiamaapri(const wchar_t* percorso, unsigned long accesso, unsigned long disposizione,
                    unsigned long attributi) {
  if (aperturarifiutata()) return INVALID_HANDLE_VALUE;
  if (guasti.scritturanegata && (accesso & GENERIC_WRITE) != 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return sistemaapri(percorso, accesso, disposizione, attributi);
}

maniglia chiamacerca(const wchar_t* percorso, _WIN32_FIND_DATAW* voce, bool grande) {
  bool lungo = percorso[0] == L'\\' && percorso[1] == L'\\' && percorso[2] == L'?' &&
               percorso[3] == L'\\';
  // Asked with no room, the call tells the room the full form needs, NUL and all.
  DWORD pieno = GetFullPathNameW(percorso, 0, nullptr, nullptr);
  if (guasti.percorsicorti && !lungo && pieno > MAX_PATH) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return sistemacerca(percorso, voce, grande);
}
#else
unsigned char chiamatipovoce(unsigned char tipo) {
#ifdef DT_UNKNOWN
  if (guasti.tiposconosciuto) return DT_UNKNOWN;
#endif
  return tipo;
}

int chiamaapri(const char* nomefile, int modo) {
  return aperturarifiutata() ? -1 : sistemaapri(nomefile, modo);
}
#endif
