// The command line of the built binary: the usage text and the version on
// standard output, anything else refused on standard error, and neither a
// screen drawn nor input read nor a file touched.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "pty.h"
#include "run.h"
#include "tempdir.h"

namespace {

// The usage text, byte for byte.
const std::string kUso = R"(Usage: velmora

Velmora keeps lists of employees (first name, surname, salary) in plain
text files, from an interactive console menu in Italian. It takes no
arguments: everything is chosen from the menu. A data file is named by
what you type followed by .txt, in the current directory.

  -h, --help   show this text and exit
  --version    show the version and exit

The manual: man velmora
)";

std::string ignoto(const std::string& argomento) {
  return "velmora: unknown argument '" + argomento + "'\nTry 'velmora --help'.\n";
}

struct RigaDiComando {
  const char* nome;
  std::vector<std::string> argomenti;
  std::string uscita;
  std::string errori;
  int stato;
};

class Argomenti : public testing::TestWithParam<RigaDiComando> {};

TEST_P(Argomenti, UscitaErroriEStato) {
  CartellaTemporanea dir;
  std::string errori;
  std::vector<std::string> comando = comandoper(velmora());
  comando.insert(comando.end(), GetParam().argomenti.begin(), GetParam().argomenti.end());
  // Input waiting that a menu would take: none of it may be read.
  Esito e = esegui(dir.percorso(), "ldati\nse", comando, &errori);
  EXPECT_EQ(e.uscita, GetParam().uscita);
  EXPECT_EQ(errori, GetParam().errori);
  EXPECT_EQ(e.stato, GetParam().stato);
  EXPECT_TRUE(std::filesystem::is_empty(dir.percorso()));
}

INSTANTIATE_TEST_SUITE_P(
    RigheDiComando, Argomenti,
    testing::Values(
        RigaDiComando{"Aiuto", {"--help"}, kUso, "", 0},
        RigaDiComando{"AiutoBreve", {"-h"}, kUso, "", 0},
        RigaDiComando{"Versione", {"--version"}, "velmora " VELMORA_VERSIONE "\n", "", 0},
        RigaDiComando{"Sconosciuto", {"--verbose"}, "", ignoto("--verbose"), 2},
        RigaDiComando{"OpzioniSoloIntere", {"--vers"}, "", ignoto("--vers"), 2},
        RigaDiComando{"OpzioniInMinuscolo", {"--HELP"}, "", ignoto("--HELP"), 2},
        RigaDiComando{"OpzioneConValore", {"--help=all"}, "", ignoto("--help=all"), 2},
        RigaDiComando{"SoloSuWindows", {"/?"}, "", ignoto("/?"), 2},
        RigaDiComando{"Vuoto", {""}, "", ignoto(""), 2},
        RigaDiComando{"NomeDiUnFile", {"dati"}, "", ignoto("dati"), 2},
        RigaDiComando{"NonAscii", {"citt\xc3\xa0"}, "", ignoto("citt\xc3\xa0"), 2},
        // Named as any outside text is shown: what would drive the terminal
        // or reorder the text after it is "?", each ill-formed byte one.
        RigaDiComando{"Escape", {"\x1b[31mred"}, "", ignoto("?[31mred"), 2},
        RigaDiComando{"Riordino", {"ab\xe2\x80\xae" "cd"}, "", ignoto("ab?cd"), 2},
        RigaDiComando{"ByteMalformato", {"a\xff\xc3" "b"}, "", ignoto("a??b"), 2},
        RigaDiComando{"ControlloC1", {"x\xc2\x9b" "2J"}, "", ignoto("x?2J"), 2},
        // One option is understood alone: the argument after it is the first
        // one too many, whatever it is.
        RigaDiComando{"DueOpzioni", {"--help", "--version"}, "", ignoto("--version"), 2},
        RigaDiComando{"OpzioneRipetuta", {"-h", "-h"}, "", ignoto("-h"), 2},
        RigaDiComando{"OpzionePoiAltro", {"--version", "x"}, "", ignoto("x"), 2},
        RigaDiComando{"AltroPoiOpzione", {"x", "--help"}, "", ignoto("x"), 2},
        RigaDiComando{"DueSconosciuti", {"x", "y"}, "", ignoto("x"), 2}),
    [](const testing::TestParamInfo<RigaDiComando>& i) { return std::string(i.param.nome); });

// In a terminal too, the usage text is all there is: no screen is cleared
// and no key is waited for.
TEST(ArgomentiInUnTerminale, AiutoSenzaSchermoNeTasti) {
  CartellaTemporanea dir;
  Terminale t(dir.percorso(), "", true, {}, {"--help"});
  ASSERT_TRUE(t.attendi("The manual: man velmora\r\n"));
  EXPECT_EQ(t.fine(), 0);
  std::string atteso;
  for (char c : kUso) atteso += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(t.schermo(), atteso);
}

}  // namespace
