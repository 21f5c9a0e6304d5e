// Windows only: which console key events are keys, and what each is.

#include <gtest/gtest.h>

#include <string>

#include "events-win32.h"

namespace {

// Builds a key event with a repeat count of 1, one UTF-16 unit as its character and the given
// control-key state; every other field is zero.
KEY_EVENT_RECORD evento(bool giu, WORD vk, wchar_t c, DWORD stato = 0) {
  KEY_EVENT_RECORD k = {};
  k.bKeyDown = giu;
  k.wRepeatCount = 1;
  k.wVirtualKeyCode = vk;
  k.uChar.UnicodeChar = c;
  k.dwControlKeyState = stato;
  return k;
}

// The expected first byte is compared only when the expected kind is kTasto.
struct CasoEvento {
  const char* nome;
  KEY_EVENT_RECORD k;
  Tasto::Tipo tipo;
  unsigned char primo;
};

class Eventi : public testing::TestWithParam<CasoEvento> {};

TEST_P(Eventi, ComeTasti) {
  // Clears any high surrogate a case before left pending, so each case starts alone.
  dimenticasurrogato();
  Tasto t = tastodievento(GetParam().k);
  EXPECT_EQ(t.tipo, GetParam().tipo);
  if (t.tipo == Tasto::kTasto) {
    EXPECT_EQ(t.primo, GetParam().primo);
  }
}

const DWORD kAlt = LEFT_ALT_PRESSED;
// AltGr arrives as right Alt together with left Ctrl, so these cases must still yield the
// character's bytes rather than a Ctrl or Alt key.
const DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// Expected first bytes follow UTF-8: 0xC3 leads the two-byte forms of é, à and è, 0xE2 the
// three-byte U+20AC, and 0xEF the U+FFFD given for a lone low surrogate.
INSTANTIATE_TEST_SUITE_P(
    Tasti, Eventi,
    testing::Values(
        CasoEvento{"Lettera", evento(true, 'A', L'a'), Tasto::kTasto, 'a'},
        CasoEvento{"Rilascio", evento(false, 'A', L'a'), Tasto::kNessuno, 0},
        CasoEvento{"Maiuscolo", evento(true, VK_SHIFT, 0), Tasto::kNessuno, 0},
        CasoEvento{"BlocNum", evento(true, VK_NUMLOCK, 0), Tasto::kNessuno, 0},
        CasoEvento{"Freccia", evento(true, VK_UP, 0, ENHANCED_KEY), Tasto::kTasto, 0},
        CasoEvento{"AltLettera", evento(true, 'S', L's', kAlt), Tasto::kTasto, 0},
        CasoEvento{"AltGrAccentata", evento(true, 'E', L'\u00e9', kAltGr), Tasto::kTasto, 0xC3},
        CasoEvento{"Accentata", evento(true, VK_OEM_7, L'\u00e0'), Tasto::kTasto, 0xC3},
        CasoEvento{"TastoMorto", evento(true, VK_OEM_1, 0), Tasto::kNessuno, 0},
        CasoEvento{"AltTastierino", evento(true, VK_NUMPAD2, 0, kAlt), Tasto::kNessuno, 0},
        CasoEvento{"AltRilasciatoConCarattere", evento(false, VK_MENU, L'\u00e8'),
                   Tasto::kTasto, 0xC3},
        CasoEvento{"CtrlZ", evento(true, 'Z', 0x1A, LEFT_CTRL_PRESSED), Tasto::kFine, 0},
        CasoEvento{"CtrlD", evento(true, 'D', 0x04, LEFT_CTRL_PRESSED), Tasto::kFine, 0},
        CasoEvento{"CtrlC", evento(true, 'C', 0x03, LEFT_CTRL_PRESSED), Tasto::kNessuno, 0},
        CasoEvento{"Euro", evento(true, 'E', L'\u20ac', kAltGr), Tasto::kTasto, 0xE2},
        CasoEvento{"SurrogatoBassoDaSolo", evento(true, 0, 0xDE00), Tasto::kTasto, 0xEF}),
    [](const testing::TestParamInfo<CasoEvento>& i) { return std::string(i.param.nome); });

/// A character past the first plane comes as two events: the first is no
/// key, the second is the character; a line read between forgets the first.
TEST(Eventi, CoppiaDiSurrogati) {
  dimenticasurrogato();
  // The pair 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, a four-byte UTF-8 form
  // beginning 0xF0.
  EXPECT_EQ(tastodievento(evento(true, 0, 0xD83D)).tipo, Tasto::kNessuno);
  Tasto t = tastodievento(evento(true, 0, 0xDE00));
  EXPECT_EQ(t.tipo, Tasto::kTasto);
  EXPECT_EQ(t.primo, 0xF0);
  EXPECT_EQ(tastodievento(evento(true, 0, 0xD83D)).tipo, Tasto::kNessuno);
  // With the pending high unit forgotten, 0xDE00 stands alone and becomes U+FFFD.
  dimenticasurrogato();
  EXPECT_EQ(tastodievento(evento(true, 0, 0xDE00)).primo, 0xEF);  // U+FFFD
}

}  // namespace
