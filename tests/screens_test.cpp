// The rendered screen itself, and velmora's screens as a terminal shows
// them: the menu, a line typed at a prompt, a line that wraps, and a
// window resized under velmora.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "rendered-screen.h"

namespace {

const char kScelta[] = "Digita la scelta...";
const char kPausa[] = "Premere un tasto";  // the pause's start, which no width here wraps

/// Rows as `quante` rows: `righe` and then blank ones.
std::vector<std::string> schermata(std::vector<std::string> righe, int quante = 24) {
  righe.resize(static_cast<std::size_t>(quante));
  return righe;
}

TEST(SchermoReso, CaratteriLarghiUnaVoltaEAccentiCombinantiColLoroCarattere) {
  SchermoReso s(Misura{3, 20});
  s.scrivi("a\xe4\xb8\x80" "b\xea\xb0\x80" "e\xcc\x81" "\xc3\xa9   ");
  EXPECT_EQ(s.riga(0), "a\xe4\xb8\x80" "b\xea\xb0\x80" "e\xcc\x81" "\xc3\xa9");
  EXPECT_EQ(s.cursore(), (Cursore{0, 11}));
}

TEST(SchermoReso, TabulazioniOgniOttoColonneESpaziInFondoTolti) {
  SchermoReso s(Misura{3, 37});
  s.scrivi("\tx\ty\r\n\t\t\t\tz\tw");  // the last tab stops in the last column
  EXPECT_EQ(s.righe(), (std::vector<std::string>{"        x       y",
                                                 "                                z   w", ""}));
}

/// As xterm does: a character written in the last column leaves the cursor
/// there, and the next character goes to the next row.
TEST(SchermoReso, DopoLUltimaColonnaACapoSoloColCarattereSeguente) {
  SchermoReso s(Misura{3, 10});
  s.scrivi("0123456789");
  EXPECT_EQ(s.cursore(), (Cursore{0, 9}));
  s.scrivi("a");
  EXPECT_EQ(s.righe(), (std::vector<std::string>{"0123456789", "a", ""}));
  EXPECT_EQ(s.cursore(), (Cursore{1, 1}));
}

/// A query's answer goes nowhere and the screen goes on.
TEST(SchermoReso, LeDomandeAlTerminaleNonCambianoNulla) {
  SchermoReso s(Misura{3, 10});
  s.scrivi("\x1b[6n\x1b[c\x1b[>c\x1b]11;?\x07ok");
  EXPECT_EQ(s.righe(), (std::vector<std::string>{"ok", "", ""}));
}

TEST(SchermoReso, RidimensionatoTieneLeRigheCheCiStanno) {
  SchermoReso s(Misura{4, 20});
  s.scrivi("abcdefghij\r\nklm");
  s.ridimensiona(Misura{3, 5});
  EXPECT_EQ(s.misura().colonne, 5);
  EXPECT_EQ(s.righe(), (std::vector<std::string>{"abcde", "klm", ""}));
  EXPECT_EQ(s.cursore(), (Cursore{1, 3}));
}

/// The 37 columns' header, then `righe`.
std::vector<std::string> dopotesta37(const std::vector<std::string>& righe) {
  std::vector<std::string> r = testa37();
  r.insert(r.end(), righe.begin(), righe.end());
  return r;
}

struct CasoMenu {
  const char* nome;
  Misura misura;
  std::vector<std::string> righe;
  Cursore cursore;
};

class Menu : public testing::TestWithParam<CasoMenu> {};

TEST_P(Menu, ComeLoMostraUnTerminale) {
  const CasoMenu& c = GetParam();
  Sessione v(c.misura);
  EXPECT_TRUE(v.s.attendi([&](const SchermoReso& s) {
    return s.righe() == schermata(c.righe) && s.cursore() == c.cursore;
  })) << v.s.stampa();
  v.t.digita("ex");
  EXPECT_EQ(v.t.fine(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Larghezze, Menu,
    testing::Values(
        CasoMenu{"Ottanta",
                 {24, 80},
                 {"",
                  "        Programma Velmora       Team Velmora, 16/12/2026",
                  "",
                  "        Archivio dei dipendenti",
                  "",
                  "",
                  "",
                  "                MENU'",
                  "",
                  "",
                  "        [V] Visualizza elenco dipendenti",
                  "",
                  "        [A] Aggiungi dati dipendente",
                  "",
                  "        [L] Crea il file che conterra' i dati",
                  "",
                  "        [D] Cancella il contenuto di un file",
                  "",
                  "        [E] Esci",
                  "",
                  "        Digita la scelta..."},
                 {20, 27}},
        // The header's second tab stops at 32, and longer rows wrap; the
        // first row has gone up and out.
        CasoMenu{"TrentaSette",
                 {24, 37},
                 dopotesta37({"",
                               "",
                               "",
                               "                MENU'",
                               "",
                               "",
                               "        [V] Visualizza elenco dipende",
                               "nti",
                               "",
                               "        [A] Aggiungi dati dipendente",
                               "",
                               "        [L] Crea il file che conterra",
                               "' i dati",
                               "",
                               "        [D] Cancella il contenuto di",
                               "un file",
                               "",
                               "        [E] Esci",
                               "",
                               "        Digita la scelta..."}),
                 {23, 27}}),
    [](const testing::TestParamInfo<CasoMenu>& i) { return std::string(i.param.nome); });

TEST(Mostrato, RigaAlPromptDellElencoEIlCursoreDopo) {
  Sessione v;
  v.dir.scrivi("dati.txt", "Anna Rossi 7.00\n");
  ASSERT_TRUE(v.s.attenditesto(kScelta));
  v.t.digita("v");
  v.t.digita("dati");
  const std::string prompt = "        Inserisci il nome del file che contiene i dati : ";
  EXPECT_TRUE(v.s.attendi([&](const SchermoReso& s) {
    return s.righe(6, 3) == std::vector<std::string>{"", prompt + "dati", ""} &&
           s.cursore() == Cursore{7, 61};
  })) << v.s.stampa();
  v.t.digita("\r");
  EXPECT_TRUE(v.s.attendi([](const SchermoReso& s) {
    return s.righe(7, 9) == std::vector<std::string>{
               "        Dati dipendente",
               "",
               "        Nome :          Anna",
               "        Cognome :       Rossi",
               "        Stipendio :     7",
               "",
               "",
               "        Premi [s] per visualizzare i dati del dipendente successivo",
               "              [m] per tornare al menu' principale"} &&
           s.cursore() == Cursore{15, 49};
  })) << v.s.stampa();
  v.t.digita("n");
  ASSERT_TRUE(v.s.attenditesto(kPausa));
  v.t.digita("xex");
  EXPECT_EQ(v.t.fine(), 0);
}

/// A name longer than the row's rest goes on in the next row, as the
/// terminal wraps it; the name used is its first 18 characters.
TEST(Mostrato, NomeDi25CaratteriVaACapo) {
  Sessione v;
  v.dir.scrivi("abcdefghijklmnopqr.txt", "");
  ASSERT_TRUE(v.s.attenditesto(kScelta));
  v.t.digita("a");
  v.t.digita("abcdefghijklmnopqrstuvwxy");
  EXPECT_TRUE(v.s.attendi([](const SchermoReso& s) {
    return s.righe(7, 3) ==
               std::vector<std::string>{
                   "        Inserisci il nome del file a cui aggiungere i dati : abcdefghijklmnopqrs",
                   "tuvwxy", ""} &&
           s.cursore() == Cursore{8, 6};
  })) << v.s.stampa();
  v.t.digita("\r");
  EXPECT_TRUE(v.s.attendi([](const SchermoReso& s) {
    return s.righe(7, 3) ==
               std::vector<std::string>{"        Dati dipendente", "", "        Nome :"} &&
           s.cursore() == Cursore{9, 15};
  })) << v.s.stampa();
  v.t.segnala(SIGTERM);
  EXPECT_EQ(v.t.fine(), 128 + SIGTERM);
}

/// The window resized at the menu and inside a line: velmora goes on, the
/// next screen is laid out at the new width by the terminal, and the line
/// keeps what was typed.
TEST(Mostrato, FinestraRidimensionataVelmoraVaAvanti) {
  Sessione v;
  v.dir.scrivi("dati.txt", "Anna Rossi 7.00\n");
  ASSERT_TRUE(v.s.attenditesto(kScelta));
  v.s.ridimensiona(Misura{24, 40});
  v.t.digita("v");
  std::vector<std::string> righe = testanomefile40();
  righe.back().pop_back();  // no row shows the blanks at its end
  EXPECT_TRUE(v.s.attendi([&righe](const SchermoReso& s) {
    return s.righe() == schermata(righe) && s.cursore() == Cursore{9, 17};
  })) << v.s.stampa();
  v.t.digita("da");
  ASSERT_TRUE(v.s.attenditesto("dati : da"));
  v.s.ridimensiona(Misura{20, 37});
  v.t.digita("ti\r");
  EXPECT_TRUE(v.s.attenditesto("Rossi")) << v.s.stampa();
  v.t.digita("n");
  ASSERT_TRUE(v.s.attenditesto(kPausa));
  v.t.digita("xex");
  EXPECT_EQ(v.t.fine(), 0);
  EXPECT_TRUE(v.t.comeprima());
}

// ---------------------------------------------------------------------------
// A resize while velmora waits for a key, in a terminal that does not
// reflow (libvterm keeps each row cut at the new width): the screen is drawn
// again at every new width, and the wait goes on.

const char kPulisci[] = "\x1b[H\x1b[2J\x1b[3J";

std::size_t pulizie(const std::string& uscita) {
  std::size_t n = 0;
  for (std::size_t p = uscita.find(kPulisci); p != std::string::npos;
       p = uscita.find(kPulisci, p + 1))
    ++n;
  return n;
}

/// What a terminal of `misura` shows of `uscita` from its last clear-screen on.
std::vector<std::string> afresco(const std::string& uscita, Misura misura) {
  SchermoReso s(misura);
  std::size_t p = uscita.rfind(kPulisci);
  s.scrivi(p == std::string::npos ? uscita : uscita.substr(p));
  return s.righe();
}

struct CasoAttesa {
  const char* nome;
  const char* dati;   // dati.txt holds this
  const char* tasti;  // from the menu to the wait
  const char* vista;  // shown at the wait
  const char* tasto;  // answers it
  const char* dopo;   // shown then
};

void PrintTo(const CasoAttesa& c, std::ostream* o) { *o << c.nome; }

class AttesaDiUnTasto : public testing::TestWithParam<CasoAttesa> {};

TEST_P(AttesaDiUnTasto, RidimensionataSiRidisegna) {
  const CasoAttesa& c = GetParam();
  Sessione v;
  v.dir.scrivi("dati.txt", c.dati);
  ASSERT_TRUE(v.s.attenditesto(kScelta)) << v.s.stampa();
  v.t.digita(c.tasti);
  ASSERT_TRUE(v.s.attenditesto(c.vista)) << v.s.stampa();
  const std::vector<std::string> prima = v.s.righe();
  const Cursore cursore = v.s.cursore();
  const std::size_t n = pulizie(v.t.schermo());
  v.s.ridimensiona(Misura{24, 37});
  EXPECT_TRUE(v.s.attendi([&](const SchermoReso& s) {
    return pulizie(v.t.schermo()) > n && s.righe() == afresco(v.t.schermo(), Misura{24, 37});
  })) << "not drawn again at 37 columns:" << v.s.stampa();
  v.s.ridimensiona(Misura{24, 80});
  EXPECT_TRUE(v.s.attendi([&](const SchermoReso& s) {
    return s.righe() == prima && s.cursore() == cursore;
  })) << "not as before at 80 columns:" << v.s.stampa();
  v.t.digita(c.tasto);
  EXPECT_TRUE(v.s.attenditesto(c.dopo)) << v.s.stampa();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AttesaDiUnTasto,
    testing::Values(
        CasoAttesa{"Menu", "", "", kScelta, "v", "contiene i dati :"},
        CasoAttesa{"Record", "Anna Rossi 7.00\nUgo Neri 3.00\n", "vdati\r", "[m] per tornare",
                   "s", "Neri"},
        CasoAttesa{"Domanda", "", "adati\rAnna\rRossi\r1\r", "(s / n)?", "n", kScelta},
        CasoAttesa{"Pausa", "", "vnessuno\r", kPausa, "x", kScelta}),
    [](const testing::TestParamInfo<CasoAttesa>& i) { return std::string(i.param.nome); });

}  // namespace
