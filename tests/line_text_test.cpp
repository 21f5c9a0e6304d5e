// The text of a line being edited: a combining mark with nothing before it.

#include <gtest/gtest.h>

#include <string>

#include "editor.h"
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

}  // namespace
