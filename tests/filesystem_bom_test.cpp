// The byte-order marks a file may start with: only UTF-16's keep a file
// from being read or added to.

#include <gtest/gtest.h>

#include <string>

#include "filesystem-bom.h"

namespace {

struct CasoMarca {
  std::string primi;
  bool utf16;
};

TEST(MarcaUtf16, SoloFfFeOFeFf) {
  for (const CasoMarca& c : {CasoMarca{"", false}, CasoMarca{"\xff", false},
                             CasoMarca{"\xfe", false}, CasoMarca{"\xff\xfe", true},
                             CasoMarca{"\xfe\xff", true}, CasoMarca{"\xff\xfe" "A", true},
                             CasoMarca{"\xef\xbb\xbf", false}, CasoMarca{"\xff\xff", false},
                             CasoMarca{"\xfe\xfe", false}, CasoMarca{"A\xff\xfe", false}}) {
    const auto* p = reinterpret_cast<const unsigned char*>(c.primi.data());
    EXPECT_EQ(trovabomutf16(p, c.primi.size()), c.utf16) << testing::PrintToString(c.primi);
  }
}

/// Only the bytes it is given count: a mark cut short is none.
TEST(MarcaUtf16, SoloIByteDati) {
  const unsigned char marca[] = {0xFF, 0xFE};
  EXPECT_FALSE(trovabomutf16(marca, 1));
  EXPECT_FALSE(trovabomutf16(marca, 0));
}

}  // namespace
