// The console layer over a scripted platform: keys, lines, the end of input
// and the one write per wait.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "fake-console.h"

namespace {

/// Reads keys until the end of input and returns them.
std::string tutti(const std::vector<Pezzo>& pezzi, bool terminale) {
  finta(pezzi, terminale);
  std::string tasti;
  try {
    for (;;) tasti += leggitasto();
  } catch (const FineIngresso&) {
  }
  return tasti;
}

struct CasoTasti {
  const char* nome;
  std::vector<Pezzo> pezzi;
  std::string tasti;  // the first byte of each key, lowercased
};

class Tasti : public testing::TestWithParam<CasoTasti> {};

TEST_P(Tasti, InUnTerminale) {
  EXPECT_EQ(tutti(GetParam().pezzi, true), GetParam().tasti);
}

INSTANTIATE_TEST_SUITE_P(
    Decodifica, Tasti,
    testing::Values(
        CasoTasti{"Maiuscole", {{"SnMx"}}, "snmx"},
        CasoTasti{"Freccia", {{"\x1b[Ax"}}, "\x1bx"},
        CasoTasti{"FrecciaConModificatori", {{"\x1b[1;5Cx"}}, "\x1bx"},
        CasoTasti{"F1ConsoleLinux", {{"\x1b[[Ax"}}, "\x1bx"},
        CasoTasti{"F1Xterm", {{"\x1bOPx"}}, "\x1bx"},
        CasoTasti{"Fine", {{"\x1b[4~x"}}, "\x1bx"},
        CasoTasti{"Dollaro", {{"\x1b[2$x"}}, "\x1bx"},
        CasoTasti{"AltLettera", {{"\x1bsx"}}, "\x1bx"},
        CasoTasti{"AltFreccia", {{"\x1b\x1b[Ax"}}, "\x1bx"},
        CasoTasti{"AltUtf8", {{"\x1b\xc3\xa9x"}}, "\x1bx"},
        CasoTasti{"Utf8", {{"\xc3\xa9s\xe2\x82\xacn\xf0\x9f\x98\x80m"}}, "\xc3s\xe2n\xf0m"},
        CasoTasti{"EscDaSolo", {{"\x1b"}, {"s", true}}, "\x1bs"},
        CasoTasti{"SequenzaInterrotta", {{"\x1b["}, {"A", true}}, "\x1b" "a"},
        CasoTasti{"SequenzaAPezzi", {{"\x1b"}, {"["}, {"1;"}, {"5C"}, {"x"}}, "\x1bx"},
        CasoTasti{"Utf8Interrotto", {{"\xc3"}, {"\xa9", true}}, "\xc3\xa9"},
        CasoTasti{"ByteCheNonSta", {{"\x1b[1\xc3\xa9s"}}, "\x1b\xc3s"},
        CasoTasti{"ContinuazioneMancante", {{"\xe2\x82s"}}, "\xe2s"},
        CasoTasti{"CtrlDFinisce", {{"s\x04n"}}, "s"},
        // A byte that cannot go on with a sequence ends the key before it
        // and starts the next: nothing typed after it is lost.
        CasoTasti{"CsiPoiFineRiga", {{"\x1b[\ns"}}, "\x1b\ns"},
        CasoTasti{"CsiPoiEsc", {{"\x1b[\x1b[As"}}, "\x1b\x1bs"},
        CasoTasti{"CsiPoiDel", {{"\x1b[\x7fs"}}, "\x1b\x7fs"},
        CasoTasti{"CsiPoiUtf8", {{"\x1b[\xc3\xa9s"}}, "\x1b\xc3s"},
        CasoTasti{"F1LinuxPoiFineRiga", {{"\x1b[[\ns"}}, "\x1b\ns"},
        CasoTasti{"Ss3PoiFineRiga", {{"\x1bO\ns"}}, "\x1b\ns"},
        CasoTasti{"AltPoiCtrlD", {{"\x1b\x04s"}}, "\x1b"},
        // Enter is CR: an LF right behind it, within the key timeout, goes
        // with it; a late one is a key of its own.
        CasoTasti{"InvioCrLf", {{"\r\ns"}}, "\rs"},
        CasoTasti{"InvioCrPoiLf", {{"\r"}, {"\ns"}}, "\rs"},
        CasoTasti{"InvioCrLfTardi", {{"\r"}, {"\ns", true}}, "\r\ns"},
        CasoTasti{"LfDaSolo", {{"\n\ns"}}, "\n\ns"},
        CasoTasti{"CtrlSCtrlQ", {{"\x13\x11s"}}, "\x13\x11s"}),
    [](const testing::TestParamInfo<CasoTasti>& i) { return std::string(i.param.nome); });

TEST(TastiInPipe, UnByteCiascuno) {
  EXPECT_EQ(tutti({{"\x1b[A\x04Z\xc3\xa9\r\n"}}, false), "\x1b[a\x04z\xc3\xa9\r\n");
}

struct CasoRighe {
  const char* nome;
  std::string ingresso;
  std::size_t capacita;
  std::vector<std::string> righe;
};

class Righe : public testing::TestWithParam<CasoRighe> {};

/// Reads lines of `capacita` bytes until the end of input and returns them.
std::vector<std::string> righefinoallafine(std::size_t capacita) {
  std::vector<std::string> righe;
  char campo[64];
  try {
    for (;;) {
      leggiriga(campo, capacita);
      righe.emplace_back(campo);
    }
  } catch (const FineIngresso&) {
  }
  return righe;
}

TEST_P(Righe, SiLeggonoComeDigitate) {
  finta({{GetParam().ingresso}}, false);
  EXPECT_EQ(righefinoallafine(GetParam().capacita), GetParam().righe);
}

INSTANTIATE_TEST_SUITE_P(
    Capacita, Righe,
    testing::Values(
        CasoRighe{"Semplici", "dati\n\nDe Luca\n", 18, {"dati", "", "De Luca"}},
        CasoRighe{"Crlf", "dati\r\nx\r", 18, {"dati", "x"}},
        CasoRighe{"CrInMezzo", "a\rb\n\r\r\n", 18, {"a\rb", "\r"}},
        CasoRighe{"UltimaSenzaFineRiga", "uno\ndue", 18, {"uno", "due"}},
        CasoRighe{"Nul", std::string("ab\0cd\nxy\n", 9), 18, {"ab", "xy"}},
        CasoRighe{"NulDopoCr", std::string("ab\r\0\n", 5), 18, {"ab\r"}},
        CasoRighe{"Lunga", "abcdefghijklmnopqrstuvwxy\nz\n", 18, {"abcdefghijklmnopqr", "z"}},
        CasoRighe{"CrOltreLaCapacita", "abc\r\n", 3, {"abc"}},
        CasoRighe{"Vuoto", "", 18, {}}),
    [](const testing::TestParamInfo<CasoRighe>& i) { return std::string(i.param.nome); });

TEST(Righe, UnaRigaLunghissimaNonTrattieneLaSuccessiva) {
  finta({{std::string(200000, 'x') + "\nok\n"}}, false);
  char campo[20];
  leggiriga(campo);
  EXPECT_EQ(std::string(campo), std::string(19, 'x'));
  leggiriga(campo);
  EXPECT_STREQ(campo, "ok");
}

TEST(Righe, TastiERigheDallaStessaCoda) {
  finta({{"adati\nx"}}, true);
  char campo[19];
  EXPECT_EQ(leggitasto(), 'a');
  leggiriga(campo);
  EXPECT_STREQ(campo, "dati");
  EXPECT_EQ(leggitasto(), 'x');
}

/// The locale environment as a test wants it: `nome` in LC_ALL, nothing
/// in LC_CTYPE and LANG.
void locale(const char* nome) {
#ifdef _WIN32
  _putenv_s("LC_ALL", nome);
  _putenv_s("LC_CTYPE", "");
  _putenv_s("LANG", "");
#else
  setenv("LC_ALL", nome, 1);
  unsetenv("LC_CTYPE");
  unsetenv("LANG");
#endif
}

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
  locale(c.locale);
  Modello m;
  m.iutf8 = c.iutf8;
  finta({{c.ingresso}}, true, m);
  char campo[64];
  leggiriga(campo, c.capacita);
  svuotauscita();
  EXPECT_EQ(std::string(campo), c.campo);
  EXPECT_EQ(fintauscita(), c.eco);
  locale("C");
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
  locale("C");
  finta(pezzi, true);
  return righefinoallafine(60);
}

TEST(Editore, SoloInvioFinisceLaRiga) {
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

TEST(Editore, CtrlDInTestaFinisceLIngresso) {
  EXPECT_EQ(righeterminale({{"uno\n\x04" "Anna\n"}}), (std::vector<std::string>{"uno"}));
  // A line typed and erased is empty again.
  EXPECT_EQ(righeterminale({{"ab\x7f\x7f\x04" "Anna\n"}}), (std::vector<std::string>{}));
  char campo[20];
  EXPECT_THROW(leggitasto(), FineIngresso);
  EXPECT_THROW(leggiriga(campo), FineIngresso);
}

TEST(Editore, AlPiu4095Byte) {
  locale("C");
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
TEST(Editore, RistampaConIlPrompt) {
  locale("C");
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
TEST(Editore, EcoAlTerminaleQuandoLUscitaNonLoE) {
  locale("C");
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
  locale("C");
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

TEST(Uscita, PrimaDiUnAttesaSoloATerminale) {
  finta({}, true);
  scrivi("schermo");
  svuotaaterminale();
  EXPECT_EQ(fintauscita(), "schermo");
  finta({}, false);
  scrivi("schermo");
  svuotaaterminale();
  EXPECT_EQ(fintescritture(), 0);
}

class RigheAcaratteri : public testing::TestWithParam<CasoRighe> {};

/// Where lines arrive as characters (a Windows console), the capacity never
/// cuts one in two, and Ctrl+Z first in a line ends the input.
TEST_P(RigheAcaratteri, TaglioAlConfineEFine) {
  Modello m;
  m.righeacaratteri = true;
  m.fineriga = 0x1A;
  finta({{GetParam().ingresso, true}}, true, m);
  EXPECT_EQ(righefinoallafine(GetParam().capacita), GetParam().righe);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RigheAcaratteri,
    testing::Values(
        CasoRighe{"Intero", "citt\xc3\xa0\r\n", 6, {"citt\xc3\xa0"}},
        CasoRighe{"TagliatoDentro", "citt\xc3\xa0\r\n", 5, {"citt"}},
        CasoRighe{"TreByteTagliati", "ab\xe2\x82\xac\r\n", 4, {"ab"}},
        CasoRighe{"CtrlZInTesta", "uno\r\n\x1a\r\ndue\r\n", 18, {"uno"}},
        CasoRighe{"CtrlZInMezzo", "u\x1ano\r\n", 18, {"uno"}}),
    [](const testing::TestParamInfo<CasoRighe>& i) { return std::string(i.param.nome); });

TEST(FineIngresso, OgniLetturaSuccessivaLaIncontra) {
  finta({{"x"}}, false);
  pausa();
  char campo[19];
  EXPECT_THROW(leggiriga(campo), FineIngresso);
  EXPECT_THROW(leggitasto(), FineIngresso);
  EXPECT_THROW(pausa(), FineIngresso);
  svuotauscita();
  EXPECT_EQ(fintauscita(),
            "Premere un tasto per continuare . . . \n"
            "Premere un tasto per continuare . . . \n");
}

TEST(Uscita, UnaScritturaPerAttesa) {
  finta({{"ab"}, {"c"}}, true);
  inizio();
  scrivi("uno");
  scrivi("due");
  leggitasto();
  EXPECT_EQ(fintescritture(), 1);
  leggitasto();  // already in the buffer: nothing was waited for
  EXPECT_EQ(fintescritture(), 1);
  scrivi("tre");
  leggitasto();
  EXPECT_EQ(fintescritture(), 2);
  EXPECT_EQ(fintauscita().substr(0, 13), "\x1b[H\x1b[2J\x1b[3J\n\t");
}

/// However long the input already waiting, the output buffer is sent out
/// once it passes 64 KiB, at the next read: always between two screens.
TEST(Uscita, OltreSessantaquattroKiBEsceAllaLetturaSeguente) {
  finta({{"abc"}}, false);
  leggitasto();
  EXPECT_EQ(fintescritture(), 0);  // nothing was written before the first read
  std::string schermo(1000, 'x');
  for (int i = 0; i < 60; ++i) scrivi(schermo.c_str());
  leggitasto();
  EXPECT_EQ(fintescritture(), 0);
  for (int i = 0; i < 10; ++i) scrivi(schermo.c_str());
  leggitasto();
  EXPECT_EQ(fintescritture(), 1);
  EXPECT_EQ(fintauscita().size(), 70000u);
}

TEST(Uscita, PulisciInPipeEUnFormFeed) {
  finta({}, false);
  pulisci();
  svuotauscita();
  EXPECT_EQ(fintauscita(), "\f");
}

/// What comes from outside (a data file, a typed name) reaches the screen
/// only as printable ASCII and well-formed UTF-8 without controls.
struct CasoVisibile {
  std::string campo;
  std::string mostrato;
};

class Visibile : public testing::TestWithParam<CasoVisibile> {};

TEST_P(Visibile, SoloCaratteriStampabili) {
  finta({}, false);
  scriviesterno(GetParam().campo.c_str());
  svuotauscita();
  EXPECT_EQ(fintauscita(), GetParam().mostrato);
}

INSTANTIATE_TEST_SUITE_P(
    Campi, Visibile,
    testing::Values(CasoVisibile{"De_Luca", "De_Luca"}, CasoVisibile{"Jos\xc3\xa9", "Jos\xc3\xa9"},
                    CasoVisibile{"\xe2\x82\xac\xf0\x9f\x98\x80", "\xe2\x82\xac\xf0\x9f\x98\x80"},
                    CasoVisibile{"\x1b]0;x\x07", "?]0;x?"}, CasoVisibile{"a\x7f" "b", "a?b"},
                    CasoVisibile{"\xc2\x9b" "2J", "?2J"}, CasoVisibile{"\xc2\xa0", "\xc2\xa0"},
                    CasoVisibile{"\xe9t\xe9", "?t?"}, CasoVisibile{"\xc3", "?"},
                    CasoVisibile{"\xe2\x82", "??"}, CasoVisibile{"\xc0\xaf", "??"},
                    CasoVisibile{"\xed\xa0\x80", "???"}, CasoVisibile{"\xf4\x90\x80\x80", "????"},
                    CasoVisibile{"\xe0\x80\xaf", "???"}));

}  // namespace
