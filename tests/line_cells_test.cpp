// The cells of a line on the screen: where each character's cells go, as a
// terminal's own echo would show it (tabs, controls, wide characters at the
// row's end, combining marks), and where a character of the line shows.

#include <gtest/gtest.h>

#include <string>

#include "line-cells.h"

namespace {

/// Every cell of the walk through `b` from the screen's top left corner,
/// as "row,column:text" each, "~" before a padding cell.
std::string celle(const std::string& b, bool utf8, std::size_t larghezza) {
  Passo s = avviapasso(reinterpret_cast<const unsigned char*>(b.data()), b.size(), utf8,
                       larghezza, 0, Posto{});
  std::string t;
  Cella c;
  while (prendicella(s, c)) {
    if (!t.empty()) t += ' ';
    if (c.riempitivo) t += '~';
    t += std::to_string(c.posto.fila) + "," + std::to_string(c.posto.colonna) + ":" +
         std::string(reinterpret_cast<const char*>(c.testo), c.n);
  }
  return t;
}

struct CasoCelle {
  const char* nome;
  std::string byte;
  bool utf8;
  std::size_t larghezza;
  std::string celle;
};

void PrintTo(const CasoCelle& c, std::ostream* o) { *o << c.nome; }

class Celle : public testing::TestWithParam<CasoCelle> {};

TEST_P(Celle, ComeLEcoDiUnTerminale) {
  const CasoCelle& c = GetParam();
  EXPECT_EQ(celle(c.byte, c.utf8, c.larghezza), c.celle);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Celle,
    testing::Values(
        CasoCelle{"Testo", "ab", true, 80, "0,0:a 0,1:b"},
        CasoCelle{"TabAlMultiploDiOtto", "a\tb", true, 80,
                  "0,0:a 0,1:" + std::string(7, ' ') + " 0,8:b"},
        CasoCelle{"Controllo", "\x02" "a", true, 80, "0,0:^ 0,1:B 0,2:a"},
        // A wide character one column short of the row's end leaves a
        // padding space in the last column and goes to the next row.
        CasoCelle{"LargoAFineRiga", "abcd\xe4\xb8\xad", true, 5,
                  "0,0:a 0,1:b 0,2:c 0,3:d ~0,4:  1,0:\xe4\xb8\xad"},
        CasoCelle{"AccapoAllaLarghezza", "abc", true, 2, "0,0:a 0,1:b 1,0:c"},
        CasoCelle{"ByteSenzaUtf8", "\xe4\xb8\xad", false, 80, "0,0:\xe4 0,1:\xb8 0,2:\xad"}),
    [](const testing::TestParamInfo<CasoCelle>& i) { return std::string(i.param.nome); });

/// Where a character shows: past the padding before a wide character, and
/// the line's end after a full row at the next row's start.
TEST(Posti, DoveSiVedeUnCarattere) {
  static Riga r;
  static Vista v;
  r.utf8 = true;
  mettitesto(r, "abcd\xe4\xb8\xad");
  v.larghezza = 5;
  v.origine = Posto{};
  EXPECT_TRUE(coincide(trovaposto(r, v, 3), Posto{0, 3}));
  EXPECT_TRUE(coincide(trovaposto(r, v, 4), Posto{1, 0}));
  EXPECT_TRUE(coincide(trovaposto(r, v, r.n), Posto{1, 2}));
  EXPECT_TRUE(coincide(normalizzaposto(Posto{0, 5}, 5), Posto{1, 0}));
  EXPECT_TRUE(coincide(normalizzaposto(Posto{0, 4}, 5), Posto{0, 4}));
  EXPECT_TRUE(precede(Posto{0, 4}, Posto{1, 0}));
  EXPECT_FALSE(precede(Posto{1, 0}, Posto{1, 0}));
}

}  // namespace
