// The screen side of the console over a scripted platform: one write per
// wait, the output sent out past 64 KiB, the clear in a pipe, and what
// comes from outside shown only as printable characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "fake-console.h"

namespace {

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

// The characters that reorder what follows them become one "?" each; their
// neighbours in the same blocks are shown as they are.
INSTANTIATE_TEST_SUITE_P(
    Riordino, Visibile,
    testing::Values(CasoVisibile{"a\xd8\x9c" "b", "a?b"},  // U+061C
                    CasoVisibile{"a\xe2\x80\x8e" "b\xe2\x80\x8f", "a?b?"},  // U+200E, U+200F
                    CasoVisibile{"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae",
                                 "?????"},  // U+202A-202E
                    CasoVisibile{"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9",
                                 "????"},  // U+2066-2069
                    CasoVisibile{"Ros\xe2\x80\xaesi", "Ros?si"},
                    CasoVisibile{"\xd8\x9b\xd8\x9d", "\xd8\x9b\xd8\x9d"},  // U+061B, U+061D
                    CasoVisibile{"\xe2\x80\x8d\xe2\x80\x90", "\xe2\x80\x8d\xe2\x80\x90"},
                    CasoVisibile{"\xe2\x80\xa9\xe2\x80\xaf", "\xe2\x80\xa9\xe2\x80\xaf"},
                    CasoVisibile{"\xe2\x81\xa5\xe2\x81\xaa", "\xe2\x81\xa5\xe2\x81\xaa"}));

}  // namespace
