#include "fake-filesystem.h"

#include "filesystem-calls.h"
#include "filesystem-system.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

Guasti guasti;
std::atomic<int> sincronizzazioni{0}, troncamenti{0}, cartellesincronizzate{0},
    tentativiblocco{0};

long chiamascrivi(maniglia file, const char* dati, std::size_t n) {
  std::size_t k = guasti.scrittura ? guasti.scrittura(n) : n;
  return sistemascrivi(file, dati, k < n ? k : n);
}

bool chiamasincronizza(maniglia file) {
  ++sincronizzazioni;
  return !guasti.sincronizzazionefallisce && sistemasincronizza(file);
}

bool chiamatronca(maniglia file, std::uint64_t dimensione) {
  ++troncamenti;
  return !guasti.troncafallisce && sistematronca(file, dimensione);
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

bool chiamablocca(maniglia file) {
  ++tentativiblocco;
  if (guasti.bloccofallisce == 0) return sistemablocca(file);
#ifdef _WIN32
  SetLastError(static_cast<DWORD>(guasti.bloccofallisce));
#else
  errno = guasti.bloccofallisce;
#endif
  return false;
}

bool chiamasincronizzacartella(const char* nomefile) {
  ++cartellesincronizzate;
  return !guasti.cartellafallisce && sistemasincronizzacartella(nomefile);
}

tipovoce chiamatipovoce(tipovoce tipo) {
  return guasti.tiposconosciuto ? tipovoce::dacontrollare : tipo;
}

#ifdef _WIN32
maniglia chiamaapri(const wchar_t* percorso, unsigned long accesso, unsigned long disposizione,
                    unsigned long attributi) {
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
#endif
