// The built binary's line editor in a pseudo-terminal: pasted lines, the
// editing characters, characters and their columns, a stop inside a line,
// and a hang-up inside one.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "pty.h"
#include "run.h"
#include "tempdir.h"

namespace {

const char kScelta[] = "Digita la scelta...";
const char kChiedeFile[] = "contiene i dati : ";
const char kAggiunge[] = "aggiungere i dati : ";
const char kPulisci[] = "\x1b[H\x1b[2J\x1b[3J";

int conta(const std::string& s, const std::string& parte) {
  int n = 0;
  for (std::size_t p = s.find(parte); p != std::string::npos; p = s.find(parte, p + 1)) ++n;
  return n;
}

/// From the menu: leaves velmora, which must end well and leave the
/// terminal as it was.
void esci(Terminale& t) {
  t.digita("ex");
  EXPECT_EQ(t.fine(), 0);
  EXPECT_TRUE(t.comeprima());
}

/// Velmora started in a folder whose file `nome`.txt holds `contenuto`,
/// at the file name prompt of the menu entry `voce`.
struct AlPrompt {
  CartellaTemporanea dir;
  Terminale t;
  AlPrompt(const char* voce, const char* prompt, const std::string& nome,
           const std::string& contenuto, const std::function<void(struct termios&)>& regola = {},
           const Ambiente& ambiente = {})
      : t(dir.percorso(), "", true, regola, {}, {}, ambiente) {
    dir.scrivi(nome + ".txt", contenuto);
    EXPECT_TRUE(t.attendi(kScelta));
    t.digita(voce);
    EXPECT_TRUE(t.attendi(prompt));
  }
  /// At the list prompt, with `nome`.txt holding one record.
  explicit AlPrompt(const std::string& nome,
                    const std::function<void(struct termios&)>& regola = {},
                    const Ambiente& ambiente = {})
      : AlPrompt("v", kChiedeFile, nome, "Anna Rossi 7.00\n", regola, ambiente) {}
  /// Expects the record of the file listed, so that the name typed was the
  /// file's, and leaves.
  void elencaedesci() {
    EXPECT_TRUE(t.attendi("Rossi")) << t.schermo();
    t.digita("nx");
    EXPECT_TRUE(t.attendi(kScelta, 2));
    ::esci(t);
  }
};

struct CasoIncolla {
  const char* nome;
  const char* fine;  // of each pasted line
};

class Incolla : public testing::TestWithParam<CasoIncolla> {};

/// Several lines pasted at a line prompt show once each, under their own
/// prompts, and make the record.
TEST_P(Incolla, OgniRigaUnaVoltaSottoIlSuoPrompt) {
  const std::string f = GetParam().fine;
  AlPrompt p("a", kAggiunge, "dati", "");
  Terminale& t = p.t;
  t.digita("dati" + f + "Anna" + f + "De Luca" + f + "12.5" + f);
  ASSERT_TRUE(t.attendi("(s / n)"));
  t.digita("n");
  ASSERT_TRUE(t.attendi(kScelta, 2));
  esci(t);
  EXPECT_EQ(p.dir.leggi("dati.txt"), "Anna De_Luca 12.50\n");
  const std::string& s = t.schermo();
  EXPECT_NE(s.find("aggiungere i dati : dati\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\tNome : Anna\r\n\tCognome : De Luca\r\n\tStipendio : 12.5\r\n"),
            std::string::npos)
      << s;
  EXPECT_EQ(conta(s, "Anna"), 1) << s;
  EXPECT_EQ(s.find("mancante"), std::string::npos) << s;
}

INSTANTIATE_TEST_SUITE_P(Fini, Incolla,
                         testing::Values(CasoIncolla{"Lf", "\n"}, CasoIncolla{"Cr", "\r"},
                                         CasoIncolla{"CrLf", "\r\n"}),
                         [](const testing::TestParamInfo<CasoIncolla>& i) {
                           return std::string(i.param.nome);
                         });

const std::string kInizioIncolla = "\x1b[200~";
const std::string kFineIncolla = "\x1b[201~";

struct CasoCopione {
  const char* nome;
  std::string tasti;  // typed at the menu in one go, as a script sends them
  std::string dati;   // what dati.txt then holds
};

void PrintTo(const CasoCopione& c, std::ostream* o) { *o << c.nome; }

class Copione : public testing::TestWithParam<CasoCopione> {};

/// A script at a terminal: every CR is an Enter of its own, also right
/// after the CR that ended a line (an empty field, a key at a pause); an LF
/// right after a CR still goes with it.  Inside a paste, the line end after
/// a key answered belongs to that key.
TEST_P(Copione, OgniRispostaAlSuoPosto) {
  const CasoCopione& c = GetParam();
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "");
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita(c.tasti);
  ASSERT_TRUE(t.attendi(kScelta, 2)) << t.schermo();
  esci(t);
  EXPECT_EQ(dir.leggi("dati.txt"), c.dati);
  EXPECT_EQ(t.schermo().find("mancante"), std::string::npos) << t.schermo();
  EXPECT_EQ(t.schermo().find("Ripeti"), std::string::npos) << t.schermo();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Copione,
    testing::Values(
        CasoCopione{"TastoAllaPausaDopoUnaRiga", "vnessuno\r\r", ""},
        CasoCopione{"StipendioVuoto", "adati\rAnna\rRossi\r\rn", "Anna Rossi 0.00\n"},
        CasoCopione{"CrLfRestaUnInvio", "adati\r\nAnna\r\nRossi\r\n\r\nn",
                    "Anna Rossi 0.00\n"},
        CasoCopione{"RafficaDiRecord", "adati\rA\rB\r\rsC\rD\r5\rsE\rF\r\rn",
                    "A B 0.00\nC D 5.00\nE F 0.00\n"},
        CasoCopione{"IncollatoConSSuUnaRiga",
                    "a" + kInizioIncolla + "dati\rAnna\rRossi\r1\rs\rBea\rNeri\r2\rn\r" +
                        kFineIncolla,
                    "Anna Rossi 1.00\nBea Neri 2.00\n"},
        CasoCopione{"IncollatoCrLfConSSuUnaRiga",
                    "a" + kInizioIncolla +
                        "dati\r\rAnna\r\rRossi\r\r1\r\rs\r\rBea\r\rNeri\r\r2\r\rn\r\r" +
                        kFineIncolla,
                    "Anna Rossi 1.00\nBea Neri 2.00\n"},
        CasoCopione{"IncollatoMenuESuRigheProprie",
                    kInizioIncolla + "a\rdati\rAnna\rRossi\r1\rn\r" + kFineIncolla,
                    "Anna Rossi 1.00\n"}),
    [](const testing::TestParamInfo<CasoCopione>& i) { return std::string(i.param.nome); });

struct CasoSemplice {
  const char* nome;
  Ambiente ambiente;
};

void PrintTo(const CasoSemplice& c, std::ostream* o) { *o << c.nome; }

class Semplice : public testing::TestWithParam<CasoSemplice> {};

/// A terminal that asks for plain output gets no escape sequence in a whole
/// session: a completion and its listing, edits in the middle of a line and
/// at its end; the screens are cleared with a form feed, and the keys work
/// as ever.
TEST_P(Semplice, NessunaSequenzaDiEscape) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "");
  dir.scrivi("datini.txt", "");
  Terminale t(dir.percorso(), "", true, {}, {}, {}, GetParam().ambiente);
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita("ad\t");
  ASSERT_TRUE(t.attendi(std::string(kAggiunge) + "dati")) << t.schermo();
  t.digita("\t");
  ASSERT_TRUE(t.attendi("dati    datini\r\n\tInserisci il nome del file a cui aggiungere i dati : dati"))
      << t.schermo();
  t.digita("\rAna\x1b[Dn\x1b[Fx\x7f\rRossi\r12\x01" "3\r");
  ASSERT_TRUE(t.attendi("(s / n)")) << t.schermo();
  t.digita("n");
  ASSERT_TRUE(t.attendi(kScelta, 2)) << t.schermo();
  esci(t);
  EXPECT_EQ(dir.leggi("dati.txt"), "Anna Rossi 312.00\n");
  const std::string& s = t.schermo();
  EXPECT_EQ(s.find('\x1b'), std::string::npos) << s;
  EXPECT_EQ(s.find("\f\r\n\tProgramma Velmora"), 0u) << s;
  EXPECT_NE(s.find("\tNome : Ana\r\tNome : Ana\b\r\tNome : Anna\b\r\tNome : Annax\b \b\r\n"),
            std::string::npos)
      << s;
}

INSTANTIATE_TEST_SUITE_P(
    Term, Semplice,
    testing::Values(CasoSemplice{"Dumb", {"TERM=dumb"}}, CasoSemplice{"Vuoto", {"TERM="}},
                    CasoSemplice{"Assente", {"TERM"}}),
    [](const testing::TestParamInfo<CasoSemplice>& i) { return std::string(i.param.nome); });

/// In the plain form a resize redraws nothing, and a continue after a stop
/// writes the prompt line and the line again in their row, not the screen.
TEST(Semplice, RidimensionaNienteRipresaLaRiga) {
#ifndef __linux__
  GTEST_SKIP() << "telling that velmora stopped reads Linux's /proc";
#endif
  AlPrompt p("dati", {}, {"TERM=dumb"});
  p.t.digita("da");
  ASSERT_TRUE(p.t.attendi(std::string(kChiedeFile) + "da"));
  p.t.ridimensiona({24, 40});
  p.t.digita("t");
  ASSERT_TRUE(p.t.attendi(std::string(kChiedeFile) + "dat"));
  EXPECT_EQ(conta(p.t.schermo(), kChiedeFile), 1) << p.t.schermo();
  p.t.digita("\x1a");
  ASSERT_TRUE(p.t.attendifermo());
  std::size_t prima = p.t.schermo().size();
  p.t.segnala(SIGCONT);
  ASSERT_TRUE(p.t.attendimodotasto());
  ASSERT_TRUE(p.t.attendi(std::string(kChiedeFile) + "dat", 2));
  EXPECT_EQ(p.t.schermo().substr(prima),
            std::string("\r\tInserisci il nome del file che ") + kChiedeFile + "dat")
      << p.t.schermo();
  p.t.digita("i\r");
  p.elencaedesci();
  EXPECT_EQ(p.t.schermo().find('\x1b'), std::string::npos) << p.t.schermo();
}

/// With only standard output a terminal that asks for plain output, the
/// screens are cleared with a form feed too.
TEST(Semplice, SoloLUscitaAlTerminale) {
  CartellaTemporanea dir;
  std::vector<std::string> parole = {"sh", "-c", "printf ex | TERM=dumb \"$@\"", "sh"};
  for (const std::string& p : comandoper(velmora())) parole.push_back(p);
  Terminale t(dir.percorso(), Comando{parole});
  EXPECT_EQ(t.fine(), 0);
  const std::string& s = t.schermo();
  EXPECT_NE(s.find("\f\r\n\tProgramma terminato"), std::string::npos) << s;
  EXPECT_EQ(s.find('\x1b'), std::string::npos) << s;
}

struct Passo {
  std::string tasti;   // typed at the list prompt
  std::string schermo; // then waited for on the screen ("": nothing)
};

struct CasoModifica {
  const char* nome;
  std::vector<Passo> passi;  // at the end of which "dati" is the name typed
  bool senzaicrnl = false;   // the terminal came with ICRNL off
};

class Modifica : public testing::TestWithParam<CasoModifica> {};

/// The terminal's editing characters, as Velmora's editor applies them.
TEST_P(Modifica, IlNomeDigitatoEQuelloMostrato) {
  bool senzaicrnl = GetParam().senzaicrnl;
  AlPrompt p("dati", [senzaicrnl](struct termios& t) {
    if (senzaicrnl) t.c_iflag &= ~ICRNL;
  });
  for (const Passo& passo : GetParam().passi) {
    p.t.digita(passo.tasti);
    if (!passo.schermo.empty()) {
      ASSERT_TRUE(p.t.attendi(passo.schermo)) << p.t.schermo();
    }
  }
  p.elencaedesci();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Modifica,
    testing::Values(
        // Ctrl+D inside a line is dropped, and Backspace still erases.
        CasoModifica{"CtrlDDentroUnaRiga", {{"dat\x04x\x7fi\r", ""}}},
        CasoModifica{"InvioCrConIcrnlSpento", {{"dati\r", ""}}, true},
        CasoModifica{"CtrlWCtrlUCtrlR",
                     {{"ab cd\x17", "ab cd"},
                      {"\x15" "dat\x12",
                       std::string("\r\n\tInserisci il nome del file che ") + kChiedeFile + "dat"},
                      {"i\r", ""}}}),
    [](const testing::TestParamInfo<CasoModifica>& i) { return std::string(i.param.nome); });

/// Ctrl+V takes the next byte as text, ESC too, which then shows as "^[";
/// an escape sequence typed without it is a key, which does nothing here.
TEST(Editore, CtrlVPrendeIlByteSeguenteEUnaSequenzaSiVedeCosi) {
  AlPrompt p("dati");
  p.t.digita("d\x16\x01\x1b[2J\x16\x1b[2J\r");
  ASSERT_TRUE(p.t.attendi("File non trovato"));
  EXPECT_NE(p.t.schermo().find(std::string(kChiedeFile) + "d^A^[[2J\r\n"), std::string::npos)
      << p.t.schermo();
  p.t.digita("x");
  ASSERT_TRUE(p.t.attendi(kScelta, 2));
  esci(p.t);
}

struct CasoCancella {
  const char* nome;
  const char* locale;
  bool iutf8;
  const char* tasti;  // typed at the prompt for the file "cafe"
};

class Cancella : public testing::TestWithParam<CasoCancella> {};

/// Backspace erases one whole character, by its columns on the screen,
/// as the locale says characters are.
TEST_P(Cancella, UnCarattereIntero) {
  const CasoCancella& c = GetParam();
  bool iutf8 = c.iutf8;
  AlPrompt p("cafe",
             [iutf8](struct termios& t) {
               if (iutf8) t.c_iflag |= IUTF8;
               else t.c_iflag &= ~IUTF8;
             },
             {std::string("LC_ALL=") + c.locale});
  p.t.digita(c.tasti);
  p.elencaedesci();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Cancella,
    testing::Values(
        CasoCancella{"AccentataUtf8SenzaIutf8", "C.UTF-8", false, "caf\xc3\xa9\x7f" "e\r"},
        CasoCancella{"AccentataLatin1", "it_IT.ISO-8859-1", true, "caf\xe9\x7f" "e\r"},
        CasoCancella{"Utf8InLatin1DueByte", "it_IT.ISO-8859-1", true, "caf\xc3\xa9\x7f\x7f" "e\r"},
        CasoCancella{"Iutf8SenzaLocale", "C", true, "caf\xc3\xa9\x7f" "e\r"},
        CasoCancella{"Largo", "C.UTF-8", false, "caf\xe4\xb8\xad\x7f" "e\r"},
        CasoCancella{"Combinante", "C.UTF-8", false, "cafe\xcc\x81\x7f" "e\r"}),
    [](const testing::TestParamInfo<CasoCancella>& i) { return std::string(i.param.nome); });

/// A terminal character that is disabled (`stty eof undef` sets it to
/// _POSIX_VDISABLE, a NUL on Linux) is no key: a NUL typed at the menu, or
/// first in a line, ends nothing.
TEST(Editore, UnCarattereDisabilitatoNonEUnTasto) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "Anna Rossi 7.00\n");
  Terminale t(dir.percorso(), "", true, [](struct termios& m) { m.c_cc[VEOF] = _POSIX_VDISABLE; });
  ASSERT_TRUE(t.attendi(kScelta));
  const std::string nul(1, '\0');
  t.digita(nul + "v");
  ASSERT_TRUE(t.attendi(kChiedeFile)) << t.schermo();
  t.digita(nul + "\x7f" "dati\r");  // the NUL is text, and Backspace erases it
  ASSERT_TRUE(t.attendi("Rossi")) << t.schermo();
  t.digita("nx");
  ASSERT_TRUE(t.attendi(kScelta, 2)) << t.schermo();
  esci(t);
}

TEST(Editore, CtrlSECtrlQSonoTasti) {
  CartellaTemporanea dir;
  Terminale t(dir.percorso());
  ASSERT_TRUE(t.attendi(kScelta));
  t.digita("\x13");
  ASSERT_TRUE(t.attendi(kScelta, 2));  // the screen did not freeze
  t.digita("\x11");
  ASSERT_TRUE(t.attendi(kScelta, 3));
  esci(t);
}

/// A stop inside a line gives the terminal back as found; after the
/// continue the screen is drawn again with the prompt and the text typed,
/// which the line keeps.
TEST(Editore, StopDentroUnaRigaEPoiRipresa) {
#ifndef __linux__
  GTEST_SKIP() << "telling that velmora stopped reads Linux's /proc";
#endif
  AlPrompt p("dati");
  p.t.digita("da");
  ASSERT_TRUE(p.t.attendi(std::string(kChiedeFile) + "da"));
  p.t.digita("\x1a");
  ASSERT_TRUE(p.t.attendifermo());
  EXPECT_TRUE(p.t.comeprima());
  EXPECT_TRUE(p.t.attendi("\x1b[?2004l"));  // pastes unmarked while stopped
  std::size_t prima = p.t.schermo().size();
  p.t.segnala(SIGCONT);
  ASSERT_TRUE(p.t.attendimodotasto());
  ASSERT_TRUE(p.t.attendi(std::string(kChiedeFile) + "da", 2));
  std::string ridisegno = p.t.schermo().substr(prima);
  EXPECT_EQ(ridisegno.find(std::string("\x1b[?2004h") + kPulisci), 0u) << ridisegno;
  EXPECT_NE(ridisegno.find("\tProgramma Velmora"), std::string::npos) << ridisegno;
  p.t.digita("ti\r");
  p.elencaedesci();
}

/// A line that no Enter ended when the terminal hangs up appends nothing.
TEST(Editore, RigaParzialeAlRiagganciareNonAggiungeNulla) {
  AlPrompt p("a", kAggiunge, "dati", "");
  p.t.digita("dati\rAnna\rRossi\r12");
  ASSERT_TRUE(p.t.attendi("Stipendio : 12"));
  p.t.riaggancia();
  int stato = p.t.fine();
  EXPECT_TRUE(stato == 0 || stato == 128 + SIGHUP) << stato;
  EXPECT_EQ(p.dir.leggi("dati.txt"), "");
}

}  // namespace
