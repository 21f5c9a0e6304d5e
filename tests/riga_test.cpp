// The line editor through the scripted console: editing, echo, the
// characters and their columns, Enter, the end of input, the redraw after a
// stop; and its choice between UTF-8 characters and bytes, on its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "fake-console.h"
#include "ingresso.h"
#include "riga.h"

namespace {

struct CasoEditore {
  const char* nome;
  std::string ingresso;  // typed at a line prompt
  std::string campo;
  std::string eco;
  const char* locale = "C";  // and the terminal says UTF-8 (IUTF8)
  bool iutf8 = true;
  std::size_t capacita = 60;
};

class Editore : public testing::TestWithParam<CasoEditore> {};

/// Each line typed or pasted at a terminal is edited and echoed by
/// Velmora's own line editor, by whole characters and their columns.
TEST_P(Editore, EcoEModifica) {
  const CasoEditore& c = GetParam();
  fintolocale(c.locale);
  Modello m;
  m.iutf8 = c.iutf8;
  finta({{c.ingresso}}, true, m);
  char campo[64];
  leggiriga(campo, c.capacita);
  svuotauscita();
  EXPECT_EQ(std::string(campo), c.campo);
  EXPECT_EQ(fintauscita(), c.eco);
  fintolocale("C");
}

const char kTab8[] = "\b \b\b \b\b \b\b \b\b \b\b \b\b \b\b \b";

INSTANTIATE_TEST_SUITE_P(
    Casi, Editore,
    testing::Values(
        CasoEditore{"Semplice", "Anna\nDe Luca\n", "Anna", "Anna\n"},
        CasoEditore{"InvioCr", "Anna\rDe Luca\r", "Anna", "Anna\n"},
        CasoEditore{"Cancella", "Ann\x7fna\n", "Anna", "Ann\b \bna\n"},
        CasoEditore{"CancellaCtrlH", "Ann\bna\n", "Anna", "Ann\b \bna\n"},
        CasoEditore{"CancellaSuVuota", "\x7f" "a\n", "a", "a\n"},
        CasoEditore{"CancellaRiga", "xyz\x15" "Anna\n", "Anna", "xyz\b \b\b \b\b \bAnna\n"},
        CasoEditore{"CancellaParola", "uno due \t\x17tre\n", "uno tre",
                    std::string("uno due \t") + kTab8 + "\b \b\b \b\b \b\b \btre\n"},
        CasoEditore{"CancellaParolaSuVuota", "\x17" "a\n", "a", "a\n"},
        CasoEditore{"CancellaUnCarattereUtf8", "caf\xc3\xa9\x7f" "e\n", "cafe",
                    "caf\xc3\xa9\b \be\n"},
        // The locale, not the terminal's word, tells UTF-8 from bytes.
        CasoEditore{"Utf8SenzaIutf8", "caf\xc3\xa9\x7f" "e\n", "cafe", "caf\xc3\xa9\b \be\n",
                    "it_IT.UTF-8", false},
        CasoEditore{"Utf8MinuscoloSenzaIutf8", "\xc3\xa9\x7f" "e\n", "e", "\xc3\xa9\b \be\n",
                    "C.utf8", false},
        CasoEditore{"Latin1ConIutf8", "caf\xe9\x7f" "e\n", "cafe", "caf\xe9\b \be\n",
                    "it_IT.ISO-8859-1", true},
        CasoEditore{"Latin1ByteUtf8", "\xc3\xa9\x7f\n", "\xc3", "\xc3\xa9\b \b\n",
                    "it_IT.ISO-8859-1", true},
        CasoEditore{"CSenzaIutf8AByte", "\xc3\xa9\x7f\n", "\xc3", "\xc3\xa9\b \b\n", "C", false},
        CasoEditore{"Largo", "\xe4\xb8\xad\x7f" "a\n", "a", "\xe4\xb8\xad\b \b\b \ba\n"},
        CasoEditore{"EmojiLargo", "\xf0\x9f\x98\x80\x7f\n", "", "\xf0\x9f\x98\x80\b \b\b \b\n"},
        CasoEditore{"SegnoCombinante", "ne\xcc\x81\x7f" "a\n", "na", "ne\xcc\x81\b \ba\n"},
        CasoEditore{"SegnoSuLargo", "\xe4\xb8\xad\xcc\x81\x7f\n", "",
                    "\xe4\xb8\xad\xcc\x81\b \b\b \b\n"},
        CasoEditore{"CancellaUnaTabulazione", "\t\x7f" "a\n", "a", std::string("\t") + kTab8 + "a\n"},
        CasoEditore{"TabulazioneDopoTesto", "abc\t\x7f\n", "abc",
                    "abc\t\b \b\b \b\b \b\b \b\b \b\n"},
        CasoEditore{"EscIncollato", "\x1b[A\n", "\x1b[A", "^[[A\n"},
        CasoEditore{"ControlloCancellato", "a\x1b\x7f\n", "a", "a^[\b \b\b \b\n"},
        CasoEditore{"CtrlSCtrlQ", "\x13\x11\n", "\x13\x11", "^S^Q\n"},
        CasoEditore{"ControlloTenutoConEco", "a\x1b" "b\n", "a\x1b" "b", "a^[b\n"},
        CasoEditore{"NulDopoLaModifica", std::string("a\0b\n", 4), "a", "a^@b\n"},
        CasoEditore{"Letterale", "a\x16\x7f" "b\x16\x04\x16\x15\n", "a\x7f" "b\x04\x15",
                    "a^?b^D^U\n"},
        CasoEditore{"LetteraleInvio", "a\x16\r\x16\n\n", "a\r\n", "a^M^J\n"},
        CasoEditore{"C1", "\xc2\x9b" "x\n", "\xc2\x9b" "x", "?x\n"},
        CasoEditore{"Riordino", "a\xe2\x80\x8f\xe2\x81\xa6" "b\n", "a\xe2\x80\x8f\xe2\x81\xa6" "b",
                    "a??b\n"},
        CasoEditore{"MalformatoInterrotto", "\xc3x\n", "\xc3x", "?x\n"},
        CasoEditore{"MalformatoSurrogato", "\xed\xa0\x80\n", "\xed\xa0\x80", "???\n"},
        CasoEditore{"Continuazione", "\x80\x7f" "a\n", "a", "?\b \ba\n"},
        CasoEditore{"C1AByte", "\x9b\xe9\n", "\x9b\xe9", "?\xe9\n", "it_IT.ISO-8859-1"},
        CasoEditore{"CtrlDInMezzoScartato", "An\x04na\n", "Anna", "Anna\n"},
        CasoEditore{"CancellaPrimaDellaCapacita", "abcd\x7f\x7fx\n", "abx",
                    "abcd\b \b\b \bx\n", "C", true, 3},
        CasoEditore{"CrPrimaDellaFine", "ab\r\n", "ab", "ab\n"}),
    [](const testing::TestParamInfo<CasoEditore>& i) { return std::string(i.param.nome); });

/// Reads lines of `capacita` bytes at a terminal until the end of input.
std::vector<std::string> righeterminale(const std::vector<Pezzo>& pezzi) {
  fintolocale("C");
  finta(pezzi, true);
  return righefinoallafine(60);
}

TEST(EditoreRighe, SoloInvioFinisceLaRiga) {
  EXPECT_EQ(righeterminale({{"Anna\r\nDe Luca\r\n12\r\n"}}),
            (std::vector<std::string>{"Anna", "De Luca", "12"}));
  EXPECT_EQ(righeterminale({{"Anna\r"}, {"\nX\r"}}), (std::vector<std::string>{"Anna", "X"}));
  // An LF that comes late is an Enter of its own.
  EXPECT_EQ(righeterminale({{"Anna\r"}, {"\nX\r", true}}),
            (std::vector<std::string>{"Anna", "", "X"}));
  EXPECT_EQ(righeterminale({{"Anna\n\nX\n"}}), (std::vector<std::string>{"Anna", "", "X"}));
  // Text that no Enter ended is no line.
  EXPECT_EQ(righeterminale({{"Anna\rRos"}}), (std::vector<std::string>{"Anna"}));
}

TEST(EditoreRighe, CtrlDInTestaFinisceLIngresso) {
  EXPECT_EQ(righeterminale({{"uno\n\x04" "Anna\n"}}), (std::vector<std::string>{"uno"}));
  // A line typed and erased is empty again.
  EXPECT_EQ(righeterminale({{"ab\x7f\x7f\x04" "Anna\n"}}), (std::vector<std::string>{}));
  char campo[20];
  EXPECT_THROW(leggitasto(), FineIngresso);
  EXPECT_THROW(leggiriga(campo), FineIngresso);
}

TEST(EditoreRighe, AlPiu4095Byte) {
  fintolocale("C");
  finta({{std::string(5000, 'x') + "\x7fy\n"}}, true);
  static char campo[5000];
  leggiriga(campo, sizeof campo - 1);
  svuotauscita();
  EXPECT_EQ(std::string(campo), std::string(4094, 'x') + "y");
  EXPECT_EQ(fintauscita(), std::string(4095, 'x') + "\b \by\n");
}

/// What was written from the first `inizio` on, once sent out.
std::string schermoda(const char* inizio) {
  svuotauscita();
  return fintauscita().substr(fintauscita().find(inizio));
}

/// Ctrl+R shows the prompt line and the text kept, under a line end.
TEST(EditoreRighe, RistampaConIlPrompt) {
  fintolocale("C");
  finta({{"Ann\x7fn\x12" "a\n"}}, true);
  inizio();
  scrivi("\n\tNome : ");
  char campo[20];
  leggiriga(campo);
  EXPECT_STREQ(campo, "Anna");
  EXPECT_EQ(schermoda("\tNome : "), "\tNome : Ann\b \bn\n\tNome : Anna\n");
}

/// A terminal whose standard output is elsewhere still shows what is typed,
/// and nothing of it goes to standard output.
TEST(EditoreRighe, EcoAlTerminaleQuandoLUscitaNonLoE) {
  fintolocale("C");
  Modello m;
  m.uscitaterminale = false;
  finta({{"Ann\x7fna\x12\n"}}, true, m);
  scrivi("Nome : ");
  char campo[20];
  leggiriga(campo);
  svuotauscita();
  EXPECT_STREQ(campo, "Anna");
  EXPECT_EQ(fintauscita(), "Nome : ");
  EXPECT_EQ(fintoterminale(), "Ann\b \bna\nAnna\n");
}

const char kPulisci[] = "\x1b[H\x1b[2J\x1b[3J";

/// After a stop, the screen since its last clear is drawn again, then what
/// the line being read keeps; the read goes on.
TEST(Ridisegno, DopoUnoStopAllaRiga) {
  fintolocale("C");
  finta({{"An"}, {"na\n", false, true}}, true);
  scrivi("prima\n");
  inizio();
  scrivi("\n\tNome : ");
  char campo[20];
  leggiriga(campo);
  EXPECT_STREQ(campo, "Anna");
  const std::string schermo = schermoda(kPulisci);
  const std::string fino = schermo.substr(0, schermo.find("\tNome : ") + 8);
  EXPECT_EQ(schermo, fino + "An" + fino + "Anna\n");
}

TEST(Ridisegno, DopoUnoStopAlTasto) {
  finta({{"x", false, true}, {"y", false, true}}, true);
  inizio();
  scrivi("menu");
  leggitasto();
  scrivi(" dopo");
  leggitasto();
  svuotauscita();
  const std::string primo = fintauscita().substr(0, fintauscita().find("menu") + 4);
  EXPECT_EQ(fintauscita(), primo + primo + " dopo" + primo + " dopo");
}

/// What is drawn again is at most the last 64 KiB, from a line start.
TEST(Ridisegno, AlPiuSessantaquattroKiBDaUnInizioDiRiga) {
  finta({{"x", false, true}}, true);
  pulisci();
  std::string riga(99, 'a');
  riga += '\n';
  for (int i = 0; i < 700; ++i) scrivi(riga.c_str());  // 70,000 bytes
  leggitasto();
  svuotauscita();
  std::string ridisegnato = fintauscita().substr(fintauscita().rfind(kPulisci) + 11);
  EXPECT_EQ(ridisegnato.size(), 655u * riga.size());
  EXPECT_EQ(ridisegnato.substr(0, 100), riga);
  finta({{"x", false, true}}, true);
  pulisci();
  scrivi(std::string(70000, 'a').c_str());
  leggitasto();
  svuotauscita();
  EXPECT_EQ(fintauscita().substr(fintauscita().size() - 11), kPulisci);  // no line start
}

TEST(Ridisegno, NienteQuandoLUscitaNonEIlTerminale) {
  Modello m;
  m.uscitaterminale = false;
  finta({{"x", false, true}}, true, m);
  scrivi("menu");
  leggitasto();
  svuotauscita();
  EXPECT_EQ(fintauscita(), "menu");
}

/// A Windows console line read that a Ctrl+C, ignored, broke off shows its
/// prompt line again under the one the text was typed at.
TEST(Ridisegno, RigaAnnullataDallaConsoleRipeteIlPrompt) {
  Modello m;
  m.righeacaratteri = true;
  m.fineriga = 0x1A;
  finta({{"dati\r\n"}, {"Anna\r\n", false, false, true}}, true, m);
  inizio();
  scrivi("\n\tFile : ");
  char campo[20];
  leggiriga(campo);
  scrivi("\n\tNome : ");
  leggiriga(campo);
  EXPECT_STREQ(campo, "Anna");
  EXPECT_EQ(schermoda("\tFile : "), "\tFile : \n\tNome : \n\tNome : ");
}


struct CasoLocale {
  const char* lcall;
  const char* lctype;
  const char* lang;
  bool iutf8;
  bool utf8;
};

class Locale : public testing::TestWithParam<CasoLocale> {};

TEST_P(Locale, CaratteriUtf8OByte) {
  const CasoLocale& c = GetParam();
  EXPECT_EQ(caratteriutf8(c.lcall, c.lctype, c.lang, c.iutf8), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Locale,
    testing::Values(
        CasoLocale{"it_IT.UTF-8", nullptr, nullptr, false, true},
        CasoLocale{"C.utf8", nullptr, nullptr, false, true},
        CasoLocale{"en_US.Utf-8@euro", nullptr, nullptr, false, true},
        CasoLocale{"it_IT.ISO-8859-1", nullptr, nullptr, true, false},
        CasoLocale{"it_IT", nullptr, nullptr, true, false},
        // The first set and not empty decides; the rest is not looked at.
        CasoLocale{"", "it_IT.UTF-8", "it_IT.ISO-8859-1", false, true},
        CasoLocale{nullptr, nullptr, "it_IT.ISO-8859-15", true, false},
        CasoLocale{"it_IT.ISO-8859-1", "C.UTF-8", nullptr, true, false},
        // None, "C" or "POSIX": the terminal's IUTF8.
        CasoLocale{nullptr, nullptr, nullptr, true, true},
        CasoLocale{nullptr, nullptr, nullptr, false, false},
        CasoLocale{"C", "it_IT.UTF-8", nullptr, false, false},
        CasoLocale{"POSIX", nullptr, nullptr, true, true}));

/// A combining mark with no character before it is a character of its own,
/// of no column; one after a character goes with it.
TEST(Riga, SegnoCombinanteInTesta) {
  static Riga r;
  iniziariga(r, 0, true);
  CaratteriRiga m;
  std::string eco;
  for (unsigned char c : std::string("\xcc\x81" "a\xcc\x81\x7f\x7f")) modificariga(r, c, m, eco);
  EXPECT_EQ(eco, "\xcc\x81" "a\xcc\x81\b \b");
  EXPECT_EQ(r.n, 0u);
}

}  // namespace
