// The choice between UTF-8 characters and bytes, from the locale's
// variables and the terminal's own word.

#include <gtest/gtest.h>

#include "charset.h"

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

}  // namespace
