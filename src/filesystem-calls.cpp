// The program's file-system calls: straight to the system.  The unit tests
// link tests/fake-filesystem.cpp in place of this file.

#include "filesystem-calls.h"
#include "filesystem-system.h"

// Each chiama* here only hands its arguments to the sistema* of the same name and returns that
// result untouched, so a -1, a false or an invalid handle comes straight from the system.
long chiamascrivi(maniglia file, const char* dati, std::size_t n) {
  return sistemascrivi(file, dati, n);
}

bool chiamasincronizza(maniglia file) { return sistemasincronizza(file); }

bool chiamatronca(maniglia file, std::uint64_t dimensione) {
  return sistematronca(file, dimensione);
}

bool chiamachiudi(maniglia file) { return sistemachiudi(file); }

long chiamaleggi(maniglia file, char* dati, std::size_t n, std::uint64_t dove) {
  return sistemaleggi(file, dati, n, dove);
}

long chiamaleggiavanti(maniglia file, char* dati, std::size_t n) {
  return sistemaleggiavanti(file, dati, n);
}

bool chiamasincronizzacartella(const char* nomefile) {
  return sistemasincronizzacartella(nomefile);
}

// `diprocesso` is passed on as given: the choice between the process's record lock and the open
// file's lock is made by the caller.
bool chiamablocca(maniglia file, bool diprocesso) { return sistemablocca(file, diprocesso); }

void chiamasblocca(maniglia file, bool diprocesso) { sistemasblocca(file, diprocesso); }

#ifdef _WIN32
maniglia chiamaapri(const wchar_t* percorso, unsigned long accesso, unsigned long disposizione,
                    unsigned long attributi) {
  return sistemaapri(percorso, accesso, disposizione, attributi);
}

// Returns the type unchanged, so the program's listing keeps whatever type Windows' search gave
// each entry.
tipovoce chiamatipovoce(tipovoce tipo) { return tipo; }

maniglia chiamacerca(const wchar_t* percorso, _WIN32_FIND_DATAW* voce, bool grande) {
  return sistemacerca(percorso, voce, grande);
}
#else
// Opens with the flags exactly as the caller built them, such as O_NONBLOCK and O_CLOEXEC; nothing
// is added here.
int chiamaapri(const char* nomefile, int modo) { return sistemaapri(nomefile, modo); }

// Returns the d_type unchanged, so the listing sees each entry's own type.
unsigned char chiamatipovoce(unsigned char tipo) { return tipo; }
#endif
