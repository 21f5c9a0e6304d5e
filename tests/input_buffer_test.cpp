// The input buffer: what is left untaken stays at the front across reads,
// the end of input, and how long the bytes of one key are waited for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "fake-console.h"
#include "input-buffer.h"

namespace {

std::string tenuti(const Ingresso& s) {
  return std::string(s.byte + s.inpos, s.inlen - s.inpos);
}

/// Each read goes behind the bytes not yet taken, which move to the front;
/// the end of input is met once and then every time.
TEST(InputBuffer, ReadsGoBehindWhatIsLeft) {
  finta({{"ab"}, {"cd"}}, true);
  static Ingresso s;
  s.piattaforma = avviapiattaforma();
  ASSERT_TRUE(riempibuffer(s));
  EXPECT_EQ(tenuti(s), "ab");
  ++s.inpos;
  ASSERT_TRUE(riempibuffer(s));
  EXPECT_EQ(s.inpos, 0u);
  EXPECT_EQ(tenuti(s), "bcd");
  EXPECT_EQ(prossimobyte(s), 'b');
  EXPECT_FALSE(riempibuffer(s));
  EXPECT_TRUE(s.finito);
  EXPECT_TRUE(attendibyte(s));  // the bytes there are still there
  chiudiingresso(s);
  EXPECT_FALSE(attendibyte(s));
  EXPECT_FALSE(riempibuffer(s));
}

/// A key whose bytes are all there is measured whole; one cut short is
/// waited for, and taken as far as it came.
TEST(InputBuffer, AKeyIsMeasuredAsItsBytesArrive) {
  struct Caso {
    std::vector<Pezzo> pezzi;
    std::size_t lunghezza;
  };
  for (const Caso& c : {Caso{{{"\x1b[1;5Cx"}}, 6}, Caso{{{"\x1b["}, {"Ax"}}, 3},
                        Caso{{{"\x1b["}, {"Ax", true}}, 2}, Caso{{{"\xc3\xa9"}}, 2},
                        Caso{{{"x\x1b[A"}}, 1}}) {
    finta(c.pezzi, true);
    static Ingresso s;
    s = Ingresso();
    s.piattaforma = avviapiattaforma();
    ASSERT_TRUE(attendibyte(s));
    EXPECT_EQ(misuratastoinarrivo(s), c.lunghezza) << c.pezzi[0].byte.substr(1);
  }
}

/// The bytes of a key are waited for 50 ms outside a paste, and without a
/// limit inside one: Delete split across reads 100 ms apart.
TEST(AttesaTasto, SenzaLimiteSoloInUnIncolla) {
  fintolocale("C");
  std::vector<Pezzo> p = {{"\x1b[200~abc\x1b[D\x1b[D\x1b["}, {"3~\x1b[201~\r"}};
  p[1].dopo = 100;
  finta(p, true);
  EXPECT_EQ(righefinoallafine(60), std::vector<std::string>{"ac"});
  p = {{"abc\x1b[D\x1b[D\x1b["}, {"3~\r"}};
  p[1].dopo = 100;
  finta(p, true);
  EXPECT_EQ(righefinoallafine(60), std::vector<std::string>{"a3~bc"});
}


}  // namespace
