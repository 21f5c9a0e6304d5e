// Data files past the 2 GiB that a 32-bit file offset reaches: a record
// line, then a hole and a last byte up to 3 GiB, listed and added to by the
// built binary.  (NULs up to the very end would be where the file ends.)

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "run.h"
#include "tempdir.h"

namespace {

const std::string kPrimo = "Mario Rossi 1.00\n";
constexpr off_t kTreGiB = off_t{3} << 30;

class FileGrande : public testing::Test {
 protected:
  void SetUp() override {
    dir_.scrivi("dati.txt", kPrimo);
    ASSERT_EQ(truncate(nome_.c_str(), kTreGiB - 1), 0) << std::strerror(errno);
    int f = open(nome_.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(f, 0);
    ASSERT_EQ(write(f, "x", 1), 1);
    close(f);
    struct stat st;
    ASSERT_EQ(stat(nome_.c_str(), &st), 0);
    // A sparse file holds a block or two; anything near 3 GiB was written out.
    if (st.st_blocks > (off_t{64} << 20) / 512)
      GTEST_SKIP() << "the temporary directory's file system cannot make sparse files";
  }

  /// `n` bytes of the data file from `dove`, as read.
  std::string leggi(off_t dove, std::size_t n) const {
    std::string s(n, '\0');
    int f = open(nome_.c_str(), O_RDONLY);
    ssize_t letti = f < 0 ? -1 : pread(f, s.data(), n, dove);
    if (f >= 0) close(f);
    s.resize(letti < 0 ? 0 : static_cast<std::size_t>(letti));
    return s;
  }

  CartellaTemporanea dir_;
  std::string nome_ = dir_.file("dati.txt");
};

TEST_F(FileGrande, ElencoMostraIlPrimoRecord) {
  Esito e = esegui(dir_.percorso(), "vdati\nmxe");
  EXPECT_EQ(e.stato, 0);
  EXPECT_NE(e.uscita.find("\tNome :\t\tMario\n\tCognome :\tRossi\n\tStipendio :\t1\n"),
            std::string::npos)
      << e.uscita;
  EXPECT_NE(e.uscita.find("\n\n\tElenco del file - dati.txt - terminato\n\n\t"),
            std::string::npos);
}

TEST_F(FileGrande, AggiuntaDopoITreGiB) {
  Esito e = esegui(dir_.percorso(), "adati\nAnna\nDe Luca\n12.5\nne");
  EXPECT_EQ(e.stato, 0);
  // The file ends in a byte after its hole, not a line end: the record
  // comes after one.
  const std::string nuovo = "\nAnna De_Luca 12.50\n";
  struct stat st;
  ASSERT_EQ(stat(nome_.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, kTreGiB + static_cast<off_t>(nuovo.size()));
  EXPECT_EQ(leggi(kTreGiB, nuovo.size() + 1), nuovo);
  EXPECT_EQ(leggi(0, kPrimo.size()), kPrimo);
}

}  // namespace
