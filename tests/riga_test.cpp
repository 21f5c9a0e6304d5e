// The line editor's choice between UTF-8 characters and bytes, from the
// locale environment and the terminal's word.

#include <gtest/gtest.h>

#include "riga.h"

namespace {

struct CasoLocale {
  const char* lcall;
  const char* lctype;
  const char* lang;
  bool iutf8;
  bool utf8;
};

class Locale : public testing::TestWithParam<CasoLocale> {};

TEST_P(Locale, CaratteriUtf8OByte) {
  const CasoLocale& c = GetParam();
  EXPECT_EQ(caratteriutf8(c.lcall, c.lctype, c.lang, c.iutf8), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Locale,
    testing::Values(
        CasoLocale{"it_IT.UTF-8", nullptr, nullptr, false, true},
        CasoLocale{"C.utf8", nullptr, nullptr, false, true},
        CasoLocale{"en_US.Utf-8@euro", nullptr, nullptr, false, true},
        CasoLocale{"it_IT.ISO-8859-1", nullptr, nullptr, true, false},
        CasoLocale{"it_IT", nullptr, nullptr, true, false},
        // The first set and not empty decides; the rest is not looked at.
        CasoLocale{"", "it_IT.UTF-8", "it_IT.ISO-8859-1", false, true},
        CasoLocale{nullptr, nullptr, "it_IT.ISO-8859-15", true, false},
        CasoLocale{"it_IT.ISO-8859-1", "C.UTF-8", nullptr, true, false},
        // None, "C" or "POSIX": the terminal's IUTF8.
        CasoLocale{nullptr, nullptr, nullptr, true, true},
        CasoLocale{nullptr, nullptr, nullptr, false, false},
        CasoLocale{"C", "it_IT.UTF-8", nullptr, false, false},
        CasoLocale{"POSIX", nullptr, nullptr, true, true}));

/// A combining mark with no character before it is a character of its own,
/// of no column; one after a character goes with it.
TEST(Riga, SegnoCombinanteInTesta) {
  static Riga r;
  iniziariga(r, 0, true);
  CaratteriRiga m;
  std::string eco;
  for (unsigned char c : std::string("\xcc\x81" "a\xcc\x81\x7f\x7f")) modificariga(r, c, m, eco);
  EXPECT_EQ(eco, "\xcc\x81" "a\xcc\x81\b \b");
  EXPECT_EQ(r.n, 0u);
}

}  // namespace
