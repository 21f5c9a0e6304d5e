// Arbitrary bytes as a data file (counting, where the listing starts, and
// record reading), to every way of the scans, and as typed entries (the
// field checks).

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "checks.h"
#include "console.h"
#include "datafile.h"
#include "fake-console.h"
#include "scan.h"

namespace {

/// The records read from where `l` stands, with their salaries' bits, and
/// their fields through the screen's filter.
std::string leggitutti(Lettore& l) {
  std::string letti;
  dipendente d;
  while (!solospazio(l) && leggirecord(l, d)) {
    scriviesterno(d.nome);
    scriviesterno(d.cognome);
    char stipendio[32];
    std::snprintf(stipendio, sizeof stipendio, " %a\n", static_cast<double>(d.stipendio));
    letti = letti + d.nome + " " + d.cognome + stipendio;
  }
  return letti + (l.errore ? "!" : "");
}

void leggifile(const std::uint8_t* dati, std::size_t n) {
  int file = memfd_create("dati", 0);
  if (file < 0) return;
  if (write(file, dati, n) == static_cast<ssize_t>(n)) {
    lseek(file, 0, SEEK_SET);  // the write left it at the end
    int conto = contodatifile(file, 1);
    lseek(file, 0, SEEK_SET);
    contodatifile(file);
    // The listing starts where it finds the first record line: what it
    // reads from there is what reading from the start reads.
    lseek(file, 0, SEEK_SET);
    Lettore l;
    int trovata = cercaprimariga(l, file);
    if (trovata != conto) std::abort();
    std::string dalla = trovata == 1 ? leggitutti(l) : std::string();
    lseek(file, 0, SEEK_SET);
    avvialettore(l, file);
    if (trovata == 1 && dalla != leggitutti(l)) std::abort();
    svuotauscita();
  }
  close(file);
}

/// Every vector path that runs here gives the plain loop's answer, from
/// each of the first bytes (the two before a count come from the data too).
void confrontavie(const std::uint8_t* dati, std::size_t n) {
  for (std::size_t da = 2; da < n && da < 80; ++da) {
    const unsigned char* p = dati + da;
    std::size_t resto = n - da;
    for (Via v : {Via::sse2, Via::avx2, Via::neon}) {
      if (!viadisponibile(v)) continue;
      if (contafinerighe(p, resto, v) != contafinerighe(p, resto, Via::semplice) ||
          saltafinerighe(p, resto, v) != saltafinerighe(p, resto, Via::semplice) ||
          saltaspazinelblocco(p, resto, v) != saltaspazinelblocco(p, resto, Via::semplice) ||
          saltaspazinelbloccofinoacapo(p, resto, v) !=
              saltaspazinelbloccofinoacapo(p, resto, Via::semplice))
        std::abort();
    }
  }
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
  confrontavie(dati, n);
  controlla(dati, n);
  return 0;
}
