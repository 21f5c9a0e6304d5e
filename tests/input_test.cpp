// The console's reads over a scripted platform: keys decoded at a terminal
// and taken a byte each from a pipe, lines piped and typed, lines that
// arrive as characters, and a file name's line that the console reads
// itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "fake-console.h"

namespace {

struct CasoTasti {
  const char* nome;
  std::vector<Pezzo> pezzi;
  std::string tasti;  // the first byte of each key, lowercased
};

class Tasti : public testing::TestWithParam<CasoTasti> {};

TEST_P(Tasti, InUnTerminale) {
  EXPECT_EQ(tastifinoallafine(GetParam().pezzi, true), GetParam().tasti);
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
        CasoTasti{"CtrlSCtrlQ", {{"\x13\x11s"}}, "\x13\x11s"}),
    [](const testing::TestParamInfo<CasoTasti>& i) { return std::string(i.param.nome); });

TEST(TastiInPipe, UnByteCiascuno) {
  EXPECT_EQ(tastifinoallafine({{"\x1b[A\x04Z\xc3\xa9\r\n"}}, false), "\x1b[a\x04z\xc3\xa9\r\n");
}

struct CasoRighe {
  const char* nome;
  std::string ingresso;
  std::size_t capacita;
  std::vector<std::string> righe;
};

class Righe : public testing::TestWithParam<CasoRighe> {};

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
        CasoRighe{"QuattroByteTagliati", "ab\xf0\x9f\x98\x80\r\n", 5, {"ab"}},
        // A cut at a character boundary keeps the whole capacity: 17 letters
        // at creation keep 16, which the length rule then refuses.
        CasoRighe{"AlConfineAscii", "abcdefghijklmnopq\r\n", 16, {"abcdefghijklmnop"}},
        CasoRighe{"AlConfineDopoUnCarattere", "citt\xc3\xa0x\r\n", 6, {"citt\xc3\xa0"}},
        CasoRighe{"AlConfineDopoQuattroByte", "ab\xf0\x9f\x98\x80z\r\n", 6,
                  {"ab\xf0\x9f\x98\x80"}},
        CasoRighe{"PienoSenzaTaglio", "abcdefghijklmnop\r\n", 16, {"abcdefghijklmnop"}},
        CasoRighe{"CtrlZInTesta", "uno\r\n\x1a\r\ndue\r\n", 18, {"uno"}},
        CasoRighe{"CtrlZInMezzo", "u\x1ano\r\n", 18, {"uno"}}),
    [](const testing::TestParamInfo<CasoRighe>& i) { return std::string(i.param.nome); });

/// A console that completes names in the lines it edits reads a file
/// name's line itself, told the field's size and the prompt line to write
/// again under a listing; every other line, and a piped one, as ever.
TEST(RigaDiNomeFile, LaConsoleLaLeggeSapendoCampoEPrompt) {
  Modello m;
  m.righeacaratteri = true;
  m.rigafile = true;
  m.fineriga = 0x1A;
  finta({{"dati\r\n"}, {"Anna\r\n"}}, true, m);
  char campo[19];
  scrivi("\n\tInserisci il nome del file : ");
  leggirigafile(campo);
  EXPECT_STREQ(campo, "dati");
  scrivi("\tNome : ");
  leggiriga(campo);
  EXPECT_STREQ(campo, "Anna");
  ASSERT_EQ(fintelettureafile().size(), 1u);
  EXPECT_EQ(fintelettureafile()[0].capacita, 18u);
  EXPECT_EQ(fintelettureafile()[0].prompt, "\tInserisci il nome del file : ");

  finta({{"dati\n"}}, false, m);
  leggirigafile(campo);
  EXPECT_STREQ(campo, "dati");
  EXPECT_TRUE(fintelettureafile().empty());
}

}  // namespace
