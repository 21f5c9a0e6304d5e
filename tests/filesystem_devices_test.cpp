// Windows' device names, told by the name alone.

#include <gtest/gtest.h>

#include "filesystem-devices.h"

namespace {

// One name and whether nomedispositivo must call it a device; nothing is created on disk, so the
// case holds on every platform.
struct CasoDispositivo {
  const char* nome;
  bool dispositivo;
};

// Each CasoDispositivo runs as a separate test.
class NomeDispositivo : public testing::TestWithParam<CasoDispositivo> {};

TEST_P(NomeDispositivo, DalSoloNome) {
  // The name goes into the failure message because the cases are named only by their index.
  EXPECT_EQ(nomedispositivo(GetParam().nome), GetParam().dispositivo) << GetParam().nome;
}

// A device counts in any letter case, with spaces or dots before the extension, a trailing colon,
// or a drive or folder in front; COM and LPT take one digit, 0 included, or a superscript one to
// three. A longer word, a leading space, two digits, or a device used as a folder does not count.
INSTANTIATE_TEST_SUITE_P(
    Nomi, NomeDispositivo,
    testing::Values(
        CasoDispositivo{"CON.txt", true}, CasoDispositivo{"con.txt", true},
        CasoDispositivo{"Con", true}, CasoDispositivo{"con .txt", true},
        CasoDispositivo{"CON. .txt", true}, CasoDispositivo{"CON..txt", true},
        CasoDispositivo{"NUL:.txt", true}, CasoDispositivo{"PRN.txt", true},
        CasoDispositivo{"AUX.txt", true}, CasoDispositivo{"C:NUL.txt", true},
        CasoDispositivo{"dir\\AUX.txt", true}, CasoDispositivo{"a/b/prn.txt", true},
        CasoDispositivo{"C:\\x\\com9.txt", true}, CasoDispositivo{"COM0.txt", true},
        CasoDispositivo{"COM1.txt", true}, CasoDispositivo{"LPT9.txt", true},
        CasoDispositivo{"COM\xC2\xB9.txt", true}, CasoDispositivo{"lpt\xC2\xB2.txt", true},
        CasoDispositivo{"LPT\xC2\xB3.txt", true}, CasoDispositivo{"CONIN$.txt", true},
        CasoDispositivo{"conout$.txt", true},
        CasoDispositivo{"dati.txt", false}, CasoDispositivo{".txt", false},
        CasoDispositivo{"CONSOLE.txt", false}, CasoDispositivo{"xCON.txt", false},
        CasoDispositivo{" CON.txt", false}, CasoDispositivo{"COM.txt", false},
        CasoDispositivo{"COM10.txt", false}, CasoDispositivo{"LPT1x.txt", false},
        CasoDispositivo{"COM\xC2\xB4.txt", false}, CasoDispositivo{"COM\xC2\xB9x.txt", false},
        CasoDispositivo{"CON\\dati.txt", false}, CasoDispositivo{"NUL/dati.txt", false},
        CasoDispositivo{"CONIN.txt", false}, CasoDispositivo{"citt\xC3\xA0.txt", false}));

}  // namespace
