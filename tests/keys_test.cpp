// The key grammar on its own: where each key ends in the bytes there, and
// when they end inside one.

#include <gtest/gtest.h>

#include <string>

#include "keys.h"

namespace {

// One case of the key grammar: the bytes, read from their start, and how many of them make the
// first key.
struct CasoMisura {
  const char* nome;
  std::string byte;
  std::size_t lunghezza;  // kTastoManca: the bytes end inside the key
};

class Misura : public testing::TestWithParam<CasoMisura> {};

// Every case is measured with 0x04 as the end-of-input byte. That is why "EscPrimaDellaFine"
// measures one byte: the Esc stands alone and the Ctrl+D is left to end the input.
TEST_P(Misura, DoveFinisceIlTasto) {
  const std::string& b = GetParam().byte;
  EXPECT_EQ(misuratasto(reinterpret_cast<const unsigned char*>(b.data()), b.size(), 0x04),
            GetParam().lunghezza);
}

// Worked examples: "\x1b[1;5Cx" measures 6, because ESC, '[', '1', ';', '5' and the final 'C' make
// the key and 'x' is the next one. "\x1b[\n" measures 2: a byte that cannot go on with a sequence
// ends the key before it. "\x1b[" alone gives kTastoManca, since more bytes could still come.
INSTANTIATE_TEST_SUITE_P(
    Tasti, Misura,
    testing::Values(
        CasoMisura{"Lettera", "ab", 1}, CasoMisura{"FineRiga", "\n", 1},
        CasoMisura{"Del", "\x7f", 1}, CasoMisura{"ByteAlto", "\xff" "a", 1},
        CasoMisura{"Continuazione", "\x80" "a", 1},
        CasoMisura{"Utf8DueByte", "\xc3\xa9x", 2},
        CasoMisura{"Utf8TreByte", "\xe2\x82\xac", 3},
        CasoMisura{"Utf8QuattroByte", "\xf0\x9f\x98\x80x", 4},
        CasoMisura{"Utf8Troncato", "\xe2\x82", kTastoManca},
        CasoMisura{"Utf8Interrotto", "\xe2x", 1},
        CasoMisura{"EscDaSolo", "\x1b", kTastoManca},
        CasoMisura{"EscEsc", "\x1b\x1b", kTastoManca},
        CasoMisura{"Freccia", "\x1b[Ax", 3},
        CasoMisura{"CsiConParametri", "\x1b[1;5Cx", 6},
        CasoMisura{"CsiDollaro", "\x1b[2$x", 4},
        CasoMisura{"CsiTroncato", "\x1b[1;", kTastoManca},
        CasoMisura{"CsiVuoto", "\x1b[", kTastoManca},
        CasoMisura{"CsiInterrotto", "\x1b[\n", 2},
        CasoMisura{"CsiInterrottoDaEsc", "\x1b[1\x1b", 3},
        CasoMisura{"F1ConsoleLinux", "\x1b[[Ax", 4},
        CasoMisura{"F1ConsoleLinuxTroncato", "\x1b[[", kTastoManca},
        CasoMisura{"F1ConsoleLinuxInterrotto", "\x1b[[\n", 3},
        CasoMisura{"Ss3", "\x1bOPx", 3}, CasoMisura{"Ss3Troncato", "\x1bO", kTastoManca},
        CasoMisura{"Ss3Interrotto", "\x1bO\n", 2},
        CasoMisura{"Ss3ConModificatore", "\x1bO5Dx", 4},
        CasoMisura{"Ss3ConParametri", "\x1bO1;5Cx", 6},
        CasoMisura{"Ss3ParametriTroncati", "\x1bO5", kTastoManca},
        CasoMisura{"Ss3ParametriInterrotti", "\x1bO5\x7f", 3},
        CasoMisura{"AltLettera", "\x1bsx", 2},
        CasoMisura{"AltFreccia", "\x1b\x1b[Ax", 4},
        CasoMisura{"AltUtf8", "\x1b\xc3\xa9", 3},
        CasoMisura{"AltUtf8Troncato", "\x1b\xc3", kTastoManca},
        CasoMisura{"EscPrimaDellaFine", "\x1b\x04", 1},
        CasoMisura{"EscEscPrimaDellaFine", "\x1b\x1b\x04", 2}),
    [](const testing::TestParamInfo<CasoMisura>& i) { return std::string(i.param.nome); });

/// The end-of-input byte is the terminal's: another one, or none.
TEST(Misura, IlByteDiFineEQuelloDelTerminale) {
  // With no end-of-input byte (-1), Ctrl+D after Esc is an ordinary byte and joins the Esc as one
  // key.
  const unsigned char esc_ctrl_d[] = {0x1B, 0x04};
  EXPECT_EQ(misuratasto(esc_ctrl_d, 2, -1), 2u);  // none: Alt+Ctrl+D
  // With 0x1A as the terminal's end byte, the same shape splits. The Esc measures 1 and the 0x1A
  // is left to end the input.
  const unsigned char esc_ctrl_z[] = {0x1B, 0x1A};
  EXPECT_EQ(misuratasto(esc_ctrl_z, 2, 0x1A), 1u);
}

}  // namespace
