// Drawing the line: whatever the keys and the widths, the cursor is never
// left in the last column after writing there.

#include <gtest/gtest.h>

#include <string>

#include "editor.h"
#include "fake-terminal.h"

namespace {

/// Whatever the keys, the editor never leaves the cursor in the last
/// column after writing there: the screen is the same in a terminal that
/// holds it there and in one that moves on, after every key.
TEST(Riga, MaiFermoNellUltimaColonna) {
  const std::string testo = "abcdefghi\t\xe4\xb8\x80jklmn\xcc\x81op\x02qrstuvwxyz";
  for (std::size_t larghezza : {7u, 8u, 9u, 10u, 11u, 13u}) {
    for (std::size_t prompt = 0; prompt < larghezza + 2; ++prompt) {
      static Riga r;
      static Vista v;
      static Cronologia h;
      CaratteriRiga m;
      m.cancella = 0x7F;
      std::string eco = std::string(prompt, '>');
      iniziariga(r, v, h, std::string(prompt, '>'), larghezza, 24, true, eco);
      std::string tasti = testo + "\x1b[H\x1b[C\x1b[CXY\x1b[F\x7f\x7f\x7f\x1b[D\x1b[D\x7f";
      for (std::size_t i = 0; i < tasti.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(tasti[i]);
        if (c == 0x1B) {
          tastoriga(r, v, h, reinterpret_cast<const unsigned char*>(tasti.data()) + i, 3, m, eco);
          i += 2;
        } else {
          modificariga(r, v, h, c, m, eco);
        }
        std::string schermo = resa(eco, larghezza, 40);
        ASSERT_EQ(schermo.find("xterm:"), std::string::npos)
            << "larghezza " << larghezza << ", prompt " << prompt << ", tasto " << i << ": "
            << schermo;
      }
    }
  }
}

}  // namespace
