// Finding a data file's name with Tab at the file-name prompts, on the
// screen as a terminal shows it: what a Tab completes, the listing of the
// candidates under the line, and the prompts and keys where Tab stays text.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "rendered-screen.h"

namespace {

const char kScelta[] = "Digita la scelta...";
const std::string kElenco = "        Inserisci il nome del file che contiene i dati : ";
const int kRiga = 7;  // the prompt's row, under the header

/// What the folder holds: "x/" a folder, "x->y" a link to y, else an empty
/// regular file.
void prepara(const CartellaTemporanea& dir, const std::vector<std::string>& voci) {
  for (const std::string& v : voci) {
    std::size_t freccia = v.find("->");
    if (v.back() == '/') {
      mkdir(dir.file(v).c_str(), 0755);
    } else if (freccia != std::string::npos) {
      EXPECT_EQ(symlink(v.substr(freccia + 2).c_str(), dir.file(v.substr(0, freccia)).c_str()),
                0);
    } else {
      dir.scrivi(v, "");
    }
  }
}

struct CasoCompleta {
  const char* nome;
  std::vector<std::string> voci;
  std::string tasti;                  // typed at the listing's prompt
  std::vector<std::string> righe;     // the rows from the prompt's on
  Cursore cursore;
};

void PrintTo(const CasoCompleta& c, std::ostream* o) { *o << c.nome; }

class Completa : public testing::TestWithParam<CasoCompleta> {};

TEST_P(Completa, SulloSchermo) {
  const CasoCompleta& c = GetParam();
  Sessione v;
  prepara(v.dir, c.voci);
  ASSERT_TRUE(v.s.attenditesto(kScelta)) << v.s.stampa();
  v.t.digita("v");
  ASSERT_TRUE(v.s.attenditesto("contiene i dati :")) << v.s.stampa();
  v.t.digita(c.tasti);
  bool visto = v.s.attendi([&](const SchermoReso& s) {
    return s.righe(kRiga, static_cast<int>(c.righe.size())) == c.righe &&
           s.cursore() == c.cursore;
  });
  EXPECT_TRUE(visto) << v.s.stampa();
}

const std::string kPromptSolo = kElenco.substr(0, kElenco.size() - 1);

INSTANTIATE_TEST_SUITE_P(
    Casi, Completa,
    testing::Values(
        CasoCompleta{"UnCandidato", {"dati.txt", "altro.txt"}, "da\t",
                     {kElenco + "dati", ""}, {kRiga, 61}},
        CasoCompleta{"InizioComune", {"dati.txt", "dati2.txt", "datini.txt"}, "d\t",
                     {kElenco + "dati", ""}, {kRiga, 61}},
        // The Tab after one that completed, with nothing more to add: the
        // listing, then the line again; each further Tab lists again.
        CasoCompleta{"InizioComunePoiElenco", {"dati.txt", "dati2.txt", "datini.txt"}, "d\t\t",
                     {kElenco + "dati", "dati    dati2   datini", kElenco + "dati", ""},
                     {kRiga + 2, 61}},
        CasoCompleta{"CompletaPoiElencaDueVolte", {"alpha1.txt", "alpha2.txt"}, "al\t\t\t",
                     {kElenco + "alpha", "alpha1  alpha2", kElenco + "alpha", "alpha1  alpha2",
                      kElenco + "alpha", ""},
                     {kRiga + 4, 62}},
        // A Tab, then a key, then a Tab: not the Tab right after a Tab.
        CasoCompleta{"TabTastoTabNonElenca", {"alpha1.txt", "alpha2.txt"}, "al\t\x1b[C\t",
                     {kElenco + "alpha", ""}, {kRiga, 62}},
        CasoCompleta{"NessunInizioComune", {"anna.txt", "bruno.txt"}, "\t\t",
                     {kPromptSolo, "anna   bruno", kPromptSolo, ""}, {kRiga + 2, 57}},
        CasoCompleta{"UnTabSoloNonElenca", {"anna.txt", "bruno.txt"}, "\t",
                     {kPromptSolo, ""}, {kRiga, 57}},
        CasoCompleta{"NessunCandidato", {"anna.txt"}, "x\t\t", {kElenco + "x", ""}, {kRiga, 58}},
        CasoCompleta{"Sottocartella", {"sub/", "sub/uno.txt"}, "sub/u\t",
                     {kElenco + "sub/uno", ""}, {kRiga, 64}},
        CasoCompleta{"NascostoSoloSeChiesto", {".segreto.txt", "sole.txt"}, "\t",
                     {kElenco + "sole", ""}, {kRiga, 61}},
        CasoCompleta{"NascostoChiesto", {".segreto.txt", "sole.txt"}, ".\t",
                     {kElenco + ".segreto", ""}, {kRiga, 65}},
        CasoCompleta{"TroppoLungoPerIlCampo",
                     {"abcdefghijklmnopqrs.txt", "abcdefghijklmnopqr.txt"}, "abc\t",
                     {kElenco + "abcdefghijklmnopqr", ""}, {kRiga, 75}},
        CasoCompleta{"CartellaELinkRottoNo", {"dati.txt/", "datx.txt->manca", "date.txt"}, "da\t",
                     {kElenco + "date", ""}, {kRiga, 61}},
        CasoCompleta{"ConUnoSpazio", {"mio file.txt"}, "mio\t", {kElenco + "mio file", ""},
                     {kRiga, 65}},
        CasoCompleta{"ByteNonUtf8", {"caf\xe9.txt"}, "caf\t", {kElenco + "caf?", ""}, {kRiga, 61}},
        CasoCompleta{"ByteNonUtf8Elencati", {"caf\xe9.txt", "caf\xe8.txt"}, "caf\t\t",
                     {kElenco + "caf", "caf?  caf?", kElenco + "caf", ""}, {kRiga + 2, 60}},
        // Only at the line's end; in a paste Tab is text.
        CasoCompleta{"TabInMezzoNonFaNiente", {"dati.txt"}, "da\x1b[D\t", {kElenco + "da", ""},
                     {kRiga, 58}},
        CasoCompleta{"TabIncollatoETesto", {"dati.txt"}, "\x1b[200~da\t\x1b[201~",
                     {kElenco + "da", ""}, {kRiga, 64}},
        // Only a Tab right after a Tab lists: a key between them, even one
        // that leaves the line as it was, starts afresh.
        CasoCompleta{"TabDopoUnAltroTastoNonElenca", {"anna.txt", "bruno.txt"}, "\tx\x7f\t",
                     {kPromptSolo, ""}, {kRiga, 57}}),
    [](const testing::TestParamInfo<CasoCompleta>& i) { return std::string(i.param.nome); });

/// Tab completes the name the listing then uses.
TEST(CompletaNome, IlNomeCompletatoEQuelloUsato) {
  Sessione v;
  v.dir.scrivi("dipendenti.txt", "Anna Rossi 7.00\n");
  ASSERT_TRUE(v.s.attenditesto(kScelta)) << v.s.stampa();
  v.t.digita("v");
  ASSERT_TRUE(v.s.attenditesto("contiene i dati :")) << v.s.stampa();
  v.t.digita("dip\t\r");
  EXPECT_TRUE(v.s.attenditesto("Rossi")) << v.s.stampa();
}

/// At creation and at the other line prompts Tab is text, as before.
TEST(CompletaNome, AllaCreazioneEAiNomiETesto) {
  Sessione v;
  v.dir.scrivi("dati.txt", "");
  ASSERT_TRUE(v.s.attenditesto(kScelta)) << v.s.stampa();
  v.t.digita("l");
  ASSERT_TRUE(v.s.attenditesto("max 14 caratteri")) << v.s.stampa();
  v.t.digita("da\t");
  EXPECT_TRUE(v.s.attendi([](const SchermoReso& s) { return s.cursore().colonna == 16; }))
      << v.s.stampa();
  v.t.digita("\r");
  EXPECT_TRUE(v.s.attenditesto("caratteri non consentiti")) << v.s.stampa();
  v.t.digita("\x15" "x\rx");  // a name that passes, then past the pause
  ASSERT_TRUE(v.s.attenditesto(kScelta)) << v.s.stampa();
  v.t.digita("a");
  ASSERT_TRUE(v.s.attenditesto("aggiungere i dati :")) << v.s.stampa();
  v.t.digita("da\t\r");
  ASSERT_TRUE(v.s.attenditesto("Nome :")) << v.s.stampa();
  v.t.digita("An\t");
  EXPECT_TRUE(v.s.attendi([](const SchermoReso& s) { return s.cursore().colonna == 24; }))
      << v.s.stampa();
}

}  // namespace
