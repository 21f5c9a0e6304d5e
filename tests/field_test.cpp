// The field a line is stored into: a CR kept unless the line ends right
// after it, the text ended by a NUL, the capacity, and a character cut by
// the capacity dropped whole where lines arrive as characters.

#include <gtest/gtest.h>

#include <string>

#include "field.h"

namespace {

struct CasoCampo {
  const char* nome;
  std::string byte;       // the line's bytes, without its line end
  bool modificata;        // a line Velmora edited, which holds its bytes as typed
  std::size_t capacita;
  bool acaratteri;        // lines arrive as characters
  std::string campo;
};

void PrintTo(const CasoCampo& c, std::ostream* o) { *o << c.nome; }

class Campi : public testing::TestWithParam<CasoCampo> {};

TEST_P(Campi, ComeSiRiempie) {
  const CasoCampo& c = GetParam();
  char testo[64];
  Campo f{testo, c.capacita};
  for (char b : c.byte) {
    if (c.modificata) aggiungitesto(f, b);
    else aggiungibyte(f, b);
  }
  chiudicampo(f, c.acaratteri);
  EXPECT_EQ(std::string(testo), c.campo);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Campi,
    testing::Values(
        CasoCampo{"Semplice", "Anna", false, 18, false, "Anna"},
        CasoCampo{"CrPrimaDellaFine", "Anna\r", false, 18, false, "Anna"},
        CasoCampo{"CrInMezzo", "a\rb", false, 18, false, "a\rb"},
        CasoCampo{"DueCrInFondo", "a\r\r", false, 18, false, "a\r"},
        CasoCampo{"CrModificata", "a\r", true, 18, false, "a\r"},
        CasoCampo{"Nul", std::string("ab\0cd", 5), false, 18, false, "ab"},
        CasoCampo{"NulDopoCr", std::string("ab\r\0", 4), false, 18, false, "ab\r"},
        CasoCampo{"NulModificata", std::string("ab\0cd", 5), true, 18, false, "ab"},
        CasoCampo{"Capacita", "abcdef", false, 4, false, "abcd"},
        CasoCampo{"TaglioABytes", "citt\xc3\xa0", false, 5, false, "citt\xc3"},
        CasoCampo{"TaglioACaratteri", "citt\xc3\xa0", false, 5, true, "citt"},
        CasoCampo{"AlConfineACaratteri", "citt\xc3\xa0x", false, 6, true, "citt\xc3\xa0"}),
    [](const testing::TestParamInfo<CasoCampo>& i) { return std::string(i.param.nome); });

}  // namespace
