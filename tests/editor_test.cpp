// The line editor on its own: what each key's result tells the console
// (the line whole, the input ended, editing goes on), the next byte taken
// as text, and a line put in place of the one typed.

#include <gtest/gtest.h>

#include <string>

#include "editor.h"
#include "fake-terminal.h"

namespace {

/// The terminal's characters for these cases: Ctrl+D ends the input,
/// Ctrl+V takes the next byte as text.
CaratteriRiga caratteri() {
  CaratteriRiga m;
  m.fineingresso = 0x04;
  m.letterale = 0x16;
  return m;
}

std::string testo(const Riga& r) { return std::string(reinterpret_cast<const char*>(r.byte), r.n); }

/// Enter (CR or LF) makes the line whole and enters it in the history;
/// the end-of-input character ends the input first in an empty line only.
TEST(Editor, WhatEachKeyTellsTheConsole) {
  struct Caso {
    std::string prima;  // typed before the last byte
    unsigned char ultimo;
    EsitoRiga esito;
    std::size_t voci;   // the history's entries after it
  };
  for (const Caso& c : {Caso{"ab", '\r', EsitoRiga::kFineRiga, 1},
                        Caso{"ab", '\n', EsitoRiga::kFineRiga, 1},
                        Caso{"", '\r', EsitoRiga::kFineRiga, 0},
                        Caso{"", 0x04, EsitoRiga::kFineIngresso, 0},
                        Caso{"ab", 0x04, EsitoRiga::kAvanti, 0},
                        Caso{"ab", 'c', EsitoRiga::kAvanti, 0}}) {
    static Riga r;
    static Vista v;
    static Cronologia h;
    svuotacronologia(h);
    const CaratteriRiga m = caratteri();
    std::string eco;
    iniziariga(r, v, h, "> ", 80, 24, false, eco);
    for (char b : c.prima) modificariga(r, v, h, static_cast<unsigned char>(b), m, eco);
    EXPECT_EQ(modificariga(r, v, h, c.ultimo, m, eco), c.esito) << c.prima << int{c.ultimo};
    EXPECT_EQ(h.n, c.voci) << c.prima << int{c.ultimo};
  }
}

/// After the literal-next character the next byte is text, even Enter or
/// the end-of-input character; then keys are keys again.
TEST(Editor, TheLiteralNextByteIsText) {
  static Riga r;
  static Vista v;
  static Cronologia h;
  const CaratteriRiga m = caratteri();
  std::string eco;
  iniziariga(r, v, h, "> ", 80, 24, false, eco);
  EXPECT_EQ(modificariga(r, v, h, 0x16, m, eco), EsitoRiga::kAvanti);
  EXPECT_EQ(modificariga(r, v, h, 0x04, m, eco), EsitoRiga::kAvanti);
  EXPECT_EQ(modificariga(r, v, h, 0x16, m, eco), EsitoRiga::kAvanti);
  EXPECT_EQ(modificariga(r, v, h, '\r', m, eco), EsitoRiga::kAvanti);
  EXPECT_EQ(testo(r), "\x04\r");
  EXPECT_EQ(modificariga(r, v, h, '\r', m, eco), EsitoRiga::kFineRiga);
}

/// A line put in place of the one typed is drawn over it, the cursor at
/// its end.
TEST(Editor, AReplacedLineIsDrawnOverTheOld) {
  static Riga r;
  static Vista v;
  static Cronologia h;
  const CaratteriRiga m = caratteri();
  std::string eco = "> ";
  iniziariga(r, v, h, "> ", 80, 24, true, eco);
  for (char b : std::string("abcdef")) modificariga(r, v, h, static_cast<unsigned char>(b), m, eco);
  rimpiazzariga(r, v, "xyz", eco);
  EXPECT_EQ(testo(r), "xyz");
  EXPECT_EQ(r.cursore, 3u);
  EXPECT_EQ(resa(eco), "> xyz@0,5");
}

}  // namespace
