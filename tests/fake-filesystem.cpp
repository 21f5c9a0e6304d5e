#include "fake-filesystem.h"

#include "filesystem-calls.h"

Guasti guasti;
std::atomic<int> sincronizzazioni{0}, troncamenti{0}, cartellesincronizzate{0};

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
  bool ok = sistemachiudi(file);
  return !guasti.chiusurafallisce && ok;
}

long chiamaleggi(maniglia file, char* dati, std::size_t n, std::uint64_t dove) {
  return guasti.letturafallisce ? -1 : sistemaleggi(file, dati, n, dove);
}

bool chiamasincronizzacartella(const char* nomefile) {
  ++cartellesincronizzate;
  return !guasti.cartellafallisce && sistemasincronizzacartella(nomefile);
}

tipovoce chiamatipovoce(tipovoce tipo) {
  return guasti.tiposconosciuto ? tipovoce::dacontrollare : tipo;
}
