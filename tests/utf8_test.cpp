// What a character is on the screen, at both ends of every range: the
// combining marks that go with the character before, the characters two
// columns wide, and those never shown as they are.

#include <gtest/gtest.h>

#include <cstdio>

#include "utf8.h"

namespace {

struct CasoPunto {
  char32_t punto;
  bool combinante, largo, nascosto;
};

std::string nomepunto(const testing::TestParamInfo<CasoPunto>& i) {
  char nome[16];
  std::snprintf(nome, sizeof nome, "U%04X", static_cast<unsigned>(i.param.punto));
  return nome;
}

class Punto : public testing::TestWithParam<CasoPunto> {};

TEST_P(Punto, ClasseGiusta) {
  const CasoPunto& c = GetParam();
  EXPECT_EQ(combinante(c.punto), c.combinante);
  EXPECT_EQ(largo(c.punto), c.largo);
  EXPECT_EQ(nascosto(c.punto), c.nascosto);
}

constexpr CasoPunto segno(char32_t c) { return {c, true, false, false}; }
constexpr CasoPunto doppio(char32_t c) { return {c, false, true, false}; }
constexpr CasoPunto celato(char32_t c) { return {c, false, false, true}; }
constexpr CasoPunto semplice(char32_t c) { return {c, false, false, false}; }

// Each range by its first and last code point, with the one before and the
// one after it.
INSTANTIATE_TEST_SUITE_P(
    Combinanti, Punto,
    testing::Values(semplice(0x02FF), segno(0x0300), segno(0x036F), semplice(0x0370),
                    semplice(0x1AAF), segno(0x1AB0), segno(0x1AFF), semplice(0x1B00),
                    semplice(0x1DBF), segno(0x1DC0), segno(0x1DFF), semplice(0x1E00),
                    semplice(0x20CF), segno(0x20D0), segno(0x20FF), semplice(0x2100),
                    semplice(0xFE1F), segno(0xFE20), segno(0xFE2F)),
    nomepunto);

INSTANTIATE_TEST_SUITE_P(
    Larghi, Punto,
    testing::Values(semplice(0x10FF), doppio(0x1100), doppio(0x115F), semplice(0x1160),
                    semplice(0x2E7F), doppio(0x2E80), doppio(0xA4CF), semplice(0xA4D0),
                    semplice(0xABFF), doppio(0xAC00), doppio(0xD7A3), semplice(0xD7A4),
                    semplice(0xF8FF), doppio(0xF900), doppio(0xFAFF), semplice(0xFB00),
                    doppio(0xFE30), doppio(0xFE4F), semplice(0xFE50),
                    semplice(0xFEFF), doppio(0xFF00), doppio(0xFF60), semplice(0xFF61),
                    semplice(0xFFDF), doppio(0xFFE0), doppio(0xFFE6), semplice(0xFFE7),
                    semplice(0x1F2FF), doppio(0x1F300), doppio(0x1F64F), semplice(0x1F650),
                    semplice(0x1F8FF), doppio(0x1F900), doppio(0x1F9FF), semplice(0x1FA00),
                    semplice(0x1FFFF), doppio(0x20000), doppio(0x3FFFD), semplice(0x3FFFE)),
    nomepunto);

INSTANTIATE_TEST_SUITE_P(
    Celati, Punto,
    testing::Values(semplice(0x007E), celato(0x0080), celato(0x009F), semplice(0x00A0),
                    semplice(0x061B), celato(0x061C), semplice(0x061D),
                    semplice(0x200D), celato(0x200E), celato(0x200F), semplice(0x2010),
                    semplice(0x2029), celato(0x202A), celato(0x202E), semplice(0x202F),
                    semplice(0x2065), celato(0x2066), celato(0x2069), semplice(0x206A)),
    nomepunto);

/// Outside text piece by piece: what shows as it is, and what shows as one
/// "?" (each ill-formed byte one).
TEST(PezzoEsterno, ComeSiMostra) {
  struct Caso {
    std::string testo;
    std::size_t lunghezza;
    bool mostrabile;
  };
  const Caso casi[] = {{"a", 1, true},          {"\x1b[31m", 1, false}, {"\x7f", 1, false},
                       {"\xc3\xa0", 2, true},   {"\xc2\x9b", 2, false}, {"\xe2\x80\xae", 3, false},
                       {"\xe4\xb8\xad", 3, true}, {"\xff" "a", 1, false}, {"\xc3", 1, false},
                       {"\xe2\x80", 1, false}};
  for (const Caso& c : casi) {
    bool mostrabile = !c.mostrabile;
    EXPECT_EQ(pezzoesterno(reinterpret_cast<const unsigned char*>(c.testo.data()),
                           c.testo.size(), mostrabile),
              c.lunghezza)
        << c.testo;
    EXPECT_EQ(mostrabile, c.mostrabile) << c.testo;
  }
}

/// A Windows console's UTF-16 units and UTF-8, both ways: half a surrogate
/// pair, or a byte that is not part of a character, is U+FFFD.
TEST(Utf16, BothWays) {
  struct Case {
    std::u16string units;
    std::string utf8;
  };
  const Case cases[] = {{u"abc", "abc"},
                        {u"citt\u00e0", "citt\xc3\xa0"},
                        {u"\u4e2d", "\xe4\xb8\xad"},
                        {u"\U0001F600x", "\xf0\x9f\x98\x80x"},
                        {u"", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(utf8da16(c.units.data(), c.units.size()), c.utf8) << c.utf8;
    EXPECT_EQ(utf16da8(c.utf8), c.units) << c.utf8;
  }
  const std::u16string alone[] = {{u'a', char16_t(0xD83D)}, {char16_t(0xDE00), u'b'},
                                  {char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}};
  const std::string shown[] = {"a\xef\xbf\xbd", "\xef\xbf\xbd" "b",
                               "\xef\xbf\xbd\xf0\x9f\x98\x80"};
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(utf8da16(alone[i].data(), alone[i].size()), shown[i]) << i;
  EXPECT_EQ(utf16da8("a\xff\xc3"), (std::u16string{u'a', char16_t(0xFFFD), char16_t(0xFFFD)}));
}

}  // namespace
