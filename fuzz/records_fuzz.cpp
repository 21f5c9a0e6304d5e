// Arbitrary bytes as a data file (counting and record reading) and as typed
// entries (the field checks).

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "checks.h"
#include "console.h"
#include "datafile.h"
#include "fake-console.h"

namespace {

void leggifile(const std::uint8_t* dati, std::size_t n) {
  int file = memfd_create("dati", 0);
  if (file < 0) return;
  if (write(file, dati, n) == static_cast<ssize_t>(n)) {
    contodatifile(file);
    lseek(file, 0, SEEK_SET);
    lettore l;
    avvialettore(l, file);
    dipendente d;
    while (!solospazio(l) && leggirecord(l, d)) {
      scriviesterno(d.nome);
      scriviesterno(d.cognome);
    }
    svuotauscita();
  }
  close(file);
}

void controlla(const std::uint8_t* dati, std::size_t n) {
  const char* p = reinterpret_cast<const char*>(dati);
  const char* fine = p + n;
  while (p < fine) {
    const char* a = static_cast<const char*>(std::memchr(p, '\n', fine - p));
    if (a == nullptr) a = fine;
    char campo[20];
    std::size_t k = std::min<std::size_t>(a - p, sizeof campo - 1);
    std::memcpy(campo, p, k);
    campo[k] = '\0';
    controllonumeri(campo);
    controllanomefile(campo);
    controllocaratteri(campo);
    p = a + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
  finta({}, false);
  leggifile(dati, n);
  controlla(dati, n);
  return 0;
}
