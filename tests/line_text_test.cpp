// The text of a line being edited: characters with the marks on them,
// words, the edits that keep the cursor off a mark, a UTF-8 form taken a
// byte at a time, and a combining mark with nothing before it.

#include <gtest/gtest.h>

#include <string>

#include "editor.h"
#include "line-text.h"
#include "fake-terminal.h"

namespace {

/// A combining mark with no character before it is a character of its own,
/// of no column; one after a character goes with it.
TEST(Riga, SegnoCombinanteInTesta) {
  static Riga r;
  static Vista v;
  static Cronologia h;
  CaratteriRiga m;
  std::string eco;
  iniziariga(r, v, h, "", 80, 24, true, eco);
  for (unsigned char c : std::string("\xcc\x81" "a\xcc\x81\x7f")) modificariga(r, v, h, c, m, eco);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.byte), r.n), "\xcc\x81");
  modificariga(r, v, h, 0x7F, m, eco);
  EXPECT_EQ(r.n, 0u);
  EXPECT_EQ(resa(eco), "@0,0");
}

std::string testodi(const Riga& r) { return std::string(reinterpret_cast<const char*>(r.byte), r.n); }

/// A character is its unit and the marks on it, forwards and backwards;
/// a word ends at a space or a tab, the spaces before it crossed first.
TEST(LineText, CharactersAndWords) {
  static Riga r;
  r.utf8 = true;
  mettitesto(r, "e\xcc\x81\xcc\x82x  ab\tcd");
  EXPECT_EQ(avanzacarattere(r, 0), 5u);
  EXPECT_EQ(arretracarattere(r, 5), 0u);
  EXPECT_EQ(arretracarattere(r, 6), 5u);
  EXPECT_EQ(arretraparola(r, r.n), 11u);  // "cd"
  EXPECT_EQ(arretraparola(r, 11), 8u);    // back over the tab, then "ab"
  EXPECT_EQ(arretraparola(r, 8), 0u);     // back over the spaces, then "éx"
  EXPECT_EQ(avanzaparola(r, 0), 6u);
  EXPECT_EQ(avanzaparola(r, 6), 10u);
  EXPECT_EQ(avanzaparola(r, 10), r.n);
  r.utf8 = false;  // bytes: each one is a character
  EXPECT_EQ(avanzacarattere(r, 0), 1u);
}

/// A base inserted before marks takes them: the cursor goes past them; a
/// line that would pass its most bytes drops the insert whole; an erase
/// leaves the cursor where it began.
TEST(LineText, EditsKeepTheCursorOffAMark) {
  static Riga r;
  r.utf8 = true;
  mettitesto(r, "\xcc\x81z");
  r.cursore = 0;
  const unsigned char e = 'e';
  inseriscibyte(r, &e, 1);
  EXPECT_EQ(testodi(r), "e\xcc\x81z");
  EXPECT_EQ(r.cursore, 3u);
  toglibyte(r, 0, 3);
  EXPECT_EQ(testodi(r), "z");
  EXPECT_EQ(r.cursore, 0u);
  mettitesto(r, std::string(kMaxRiga - 1, 'x'));
  const unsigned char due[] = {'a', 'b'};
  inseriscibyte(r, due, 2);
  EXPECT_EQ(r.n, kMaxRiga - 1);
  inseriscibyte(r, due, 1);
  EXPECT_EQ(r.n, kMaxRiga);
}

/// A UTF-8 form typed a byte at a time goes in once whole; a broken one is
/// let go as bytes of their own.
TEST(LineText, AFormTakenAByteAtATime) {
  struct Caso {
    std::string byte;
    std::string testo;
  };
  for (const Caso& c : {Caso{"\xe4\xb8\xad", "\xe4\xb8\xad"}, Caso{"\xed\xa0\x80", "\xed\xa0\x80"},
                        Caso{"\xc3x", "\xc3x"}}) {
    static Riga r;
    r.utf8 = true;
    mettitesto(r, "");
    r.niniziato = 0;
    for (unsigned char b : c.byte) {
      bool completa;
      if (r.niniziato > 0 && continuaforma(r, b, completa)) continue;
      if (r.niniziato > 0) scioglieforma(r);
      accogliebyte(r, b);
    }
    EXPECT_EQ(testodi(r), c.testo);
    EXPECT_EQ(r.niniziato, 0u);
  }
}

}  // namespace
