// How an append is put together: what it writes after each kind of last
// line, the run of NULs it cuts off first, and what it refuses to write to.

#include <gtest/gtest.h>

#include <string>

#include "fake-filesystem.h"
#include "filesystem-append.h"
#include "tempdir.h"

namespace {

using namespace std::string_literals;

/// What an append puts before its line.
enum class Davanti { niente, fineriga, sololf };

struct CasoComposto {
  const char* nome;
  std::string prima;  // the file as the append finds it
  Davanti davanti;
  std::uint64_t finedati;
};

class Componi : public testing::TestWithParam<CasoComposto> {
 protected:
  void TearDown() override { guasti = {}; }
  /// What componiaggiunta gives for `riga` over the file `prima`, its
  /// data's end into `finedati`.
  std::string componi(const std::string& prima, const std::string& riga,
                      std::uint64_t& finedati) {
    dir_.scrivi("dati.txt", prima);
    Attesa a = iniziaattesa();
    Maniglia file;
    if (!aprilettura(dir_.file("dati.txt").c_str(), file, a)) return "<not opened>";
    char dati[kMaxAggiunta];
    std::size_t k = componiaggiunta(file, prima.size(), riga.data(), riga.size(), dati, finedati);
    chiudifile(file);
    return std::string(dati, k);
  }
  CartellaTemporanea dir_;
};

TEST_P(Componi, DopoLUltimaRiga) {
  const CasoComposto& c = GetParam();
  std::string davanti = c.davanti == Davanti::fineriga ? kFineRiga
                        : c.davanti == Davanti::sololf ? "\n"
                                                       : "";
  std::uint64_t finedati = 99;
  EXPECT_EQ(componi(c.prima, "Bruno Neri 2.00", finedati), davanti + "Bruno Neri 2.00");
  EXPECT_EQ(finedati, c.finedati);
}

INSTANTIATE_TEST_SUITE_P(
    File, Componi,
    testing::Values(
        CasoComposto{"Vuoto", "", Davanti::niente, 0},
        CasoComposto{"RigaChiusa", "Anna Rossi 1.00\n", Davanti::niente, 16},
        CasoComposto{"RigaChiusaCrLf", "Anna Rossi 1.00\r\n", Davanti::niente, 17},
        CasoComposto{"RigaAperta", "Anna Rossi 1.00", Davanti::fineriga, 15},
        CasoComposto{"DopoUnCr", "Anna Rossi 1.00\r", Davanti::sololf, 16},
        CasoComposto{"UnByte", "A", Davanti::fineriga, 1},
        CasoComposto{"NulDopoRigaChiusa", "Anna Rossi 1.00\n\0\0\0"s, Davanti::niente, 16},
        CasoComposto{"NulDopoRigaAperta", "Anna Rossi 1.00\0\0"s, Davanti::fineriga, 15},
        CasoComposto{"SoloNul", "\0\0\0"s, Davanti::niente, 0},
        CasoComposto{"MarcaUtf8", "\xef\xbb\xbf", Davanti::fineriga, 3}),
    [](const testing::TestParamInfo<CasoComposto>& i) { return std::string(i.param.nome); });

/// Nothing to write: a file in UTF-16, a line longer than a record, a read
/// that fails.
TEST_F(Componi, NienteDaScrivere) {
  std::uint64_t finedati = 0;
  EXPECT_EQ(componi("\xff\xfe" "A\0"s, "Bruno Neri 2.00", finedati), "");
  EXPECT_EQ(componi("\xfe\xff" "\0A"s, "Bruno Neri 2.00", finedati), "");
  EXPECT_EQ(componi("", std::string(kMaxRecord + 1, 'x'), finedati), "");
  EXPECT_EQ(componi("", std::string(kMaxRecord, 'x'), finedati), std::string(kMaxRecord, 'x'));
  guasti.letturafallisce = true;
  EXPECT_EQ(componi("Anna Rossi 1.00", "Bruno Neri 2.00", finedati), "");
}

}  // namespace
