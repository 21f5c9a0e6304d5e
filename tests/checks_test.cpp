// The field checks: what each accepts, what it refuses and with which message.

#include <gtest/gtest.h>

#include <string>

#include "checks.h"
#include "console.h"
#include "fake-console.h"

namespace {

// The three checks a case can run; the test calls controllocaratteri, controllonumeri or
// controllanomefile according to it.
enum Controllo { kNome, kStipendio, kNomeFile };

// One case: the typed text, the expected result (0 accepts), the exact message written, and the
// field's text after an accepting check.
struct Caso {
  Controllo controllo;
  std::string testo;
  int esito;
  std::string messaggio;
  std::string dopo;  // the text after the check
};

const char kLunghezza[] = "\t!!Lunghezza nome/cognome troppo lunga.Ripeti!!\n";
const char kCaratteri[] = "\t!!Ci sono caratteri non consentiti.Ripeti!!\n";
// The file-name check's refusal differs from the name check's by the trailing tab.
const char kCaratteriFile[] = "\t!!Ci sono caratteri non consentiti.Ripeti!!\n\t";

class Controlli : public testing::TestWithParam<Caso> {};

TEST_P(Controlli, EsitoEMessaggio) {
  const Caso& c = GetParam();
  // Starts the scripted console with no input, so the captured output is the check's own.
  finta({}, false);
  // The checks work in place on a writable buffer, as "De Luca" becoming "De_Luca" shows.
  char testo[64];
  snprintf(testo, sizeof testo, "%s", c.testo.c_str());
  int esito = c.controllo == kNome        ? controllocaratteri(testo)
              : c.controllo == kStipendio ? controllonumeri(testo)
                                          : controllanomefile(testo);
  // Flushed first, so that every message written is in what fintauscita returns.
  svuotauscita();
  EXPECT_EQ(esito, c.esito);
  EXPECT_EQ(fintauscita(), c.messaggio);
  // After a refusal the field is not compared, so those cases leave dopo empty.
  if (c.esito == 0) {
    EXPECT_EQ(std::string(testo), c.dopo);
  }
}

// Names pass up to 15 bytes; "Abcdefghijklmn1p", 16 bytes with a digit, gets the length message,
// so length is judged before characters.
INSTANTIATE_TEST_SUITE_P(
    Campi, Controlli,
    testing::Values(
        Caso{kNome, "De Luca", 0, "", "De_Luca"},
        Caso{kNome, "D'Angelo", 0, "", "D'Angelo"},
        Caso{kNome, "", 0, "", ""},
        Caso{kNome, "Abcdefghijklmno", 0, "", "Abcdefghijklmno"},
        Caso{kNome, "Abcdefghijklmnop", 1, kLunghezza, ""},
        Caso{kNome, "Abcdefghijklmn1p", 1, kLunghezza, ""},
        Caso{kNome, "Mario2", 1, kCaratteri, ""},
        Caso{kNome, "Anna-Maria", 1, kCaratteri, ""},
        Caso{kNome, "De_Luca", 1, kCaratteri, ""},
        Caso{kNome, "Jos\xc3\xa9", 1, kCaratteri, ""},
        Caso{kNome, "Anna\t", 1, kCaratteri, ""},
        Caso{kStipendio, "12.50", 0, "", "12.50"},
        Caso{kStipendio, "1.2.3", 0, "", "1.2.3"},
        Caso{kStipendio, "", 0, "", ""},
        Caso{kStipendio, "12,50", 1, kCaratteri, ""},
        Caso{kStipendio, "-5", 1, kCaratteri, ""},
        Caso{kStipendio, "1e5", 1, kCaratteri, ""},
        Caso{kNomeFile, "dati 2", 0, "", "dati 2"},
        Caso{kNomeFile, "dati.txt", 0, "", "dati.txt"},
        Caso{kNomeFile, "", 0, "", ""},
        Caso{kNomeFile, "dati_2", 1, kCaratteriFile, ""},
        Caso{kNomeFile, "a/b", 1, kCaratteriFile, ""},
        Caso{kNomeFile, "..\\x", 1, kCaratteriFile, ""}));

}  // namespace
