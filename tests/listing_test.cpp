// How the built binary reads a data file to list it: every byte up to the
// end of the first record line is read once, whatever the length of the
// line ends before it or of the line itself, and wherever the line falls
// against the blocks read; the system calls, as strace shows them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "tempdir.h"

namespace {

constexpr std::size_t kBlocco = 128 * 1024;  // what Velmora reads at a time

bool presente(const char* comando) {
  return std::system((std::string("command -v ") + comando + " >/dev/null 2>&1").c_str()) == 0;
}

/// How many times each of the first `n` bytes of "dati.txt" was read, from
/// the opens, reads, seeks and closes of a trace.
std::vector<int> letture(const std::string& traccia, std::size_t n) {
  std::vector<int> volte(n, 0);
  std::istringstream righe(traccia);
  const std::regex apertura(R"(^openat\(.*"dati\.txt", O_RDONLY.*\) += (\d+)$)");
  const std::regex lettura(R"(^read\((\d+), .*\) += (\d+)$)");
  const std::regex spostamento(R"(^lseek\((\d+), (\d+), SEEK_SET\) += \d+$)");
  const std::regex chiusura(R"(^close\((\d+)\) += 0$)");
  std::string fd;  // the data file's, while it is open
  unsigned long long dove = 0;
  std::smatch m;
  for (std::string riga; std::getline(righe, riga);) {
    if (std::regex_match(riga, m, apertura)) {
      fd = m[1];
      dove = 0;
    } else if (fd.empty()) {
      continue;
    } else if (std::regex_match(riga, m, lettura) && m[1] == fd) {
      unsigned long long letti = std::stoull(m[2]);
      for (unsigned long long i = dove; i < dove + letti && i < n; ++i) ++volte[i];
      dove += letti;
    } else if (std::regex_match(riga, m, spostamento) && m[1] == fd) {
      dove = std::stoull(m[2]);
    } else if (std::regex_match(riga, m, chiusura) && m[1] == fd) {
      fd.clear();
    }
  }
  return volte;
}

TEST(Lettura, FinoAlPrimoRecordUnaVolta) {
  if (!presente("strace")) GTEST_SKIP() << "strace is not installed";
  if (!emulatore().empty())
    GTEST_SKIP() << "under an emulator strace sees the emulator's system calls, not velmora's";
  struct Caso {
    const char* nome;
    std::string prima;  // the bytes up to the end of the first record line
  };
  const std::string mario = "Mario Rossi 1.00\n";
  std::string crlf;
  for (std::size_t i = 0; i < kBlocco; ++i) crlf += "\r\n";
  const std::string spazi(2 * kBlocco + 3, ' ');
  for (const Caso& c :
       {Caso{"in the block after line ends", std::string(3 * kBlocco + 7, '\n') + mario},
        Caso{"across a block edge", std::string(2 * kBlocco - 5, '\n') + mario},
        Caso{"after CRLF line ends", crlf + mario},
        Caso{"after blocks of spaces", "\n\n" + spazi + mario},
        Caso{"with its fields blocks apart", "Mario" + spazi + "Rossi" + spazi + "1.00\n"}}) {
    CartellaTemporanea dir;
    dir.scrivi("dati.txt", c.prima + "Anna Neri 2.00\n");
    std::string traccia = dir.file("traccia");
    Esito e = esegui(dir.percorso(), "vdati\nsxe",
                     {"env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-o", traccia, "-e",
                      "trace=openat,read,lseek,close", "-s", "0", velmora()});
    ASSERT_EQ(e.stato, 0) << c.nome;
    EXPECT_NE(e.uscita.find("\tNome :\t\tMario\n\tCognome :\tRossi\n"), std::string::npos)
        << c.nome;
    EXPECT_NE(e.uscita.find("\tNome :\t\tAnna\n"), std::string::npos) << c.nome;
    std::ifstream f(traccia);
    std::stringstream t;
    t << f.rdbuf();
    std::vector<int> volte = letture(t.str(), c.prima.size());
    std::size_t una = 0;
    for (int v : volte) una += v == 1;
    EXPECT_EQ(una, c.prima.size()) << c.nome << ": bytes up to the first record line's end read once\n"
                                   << t.str().substr(0, 4000);
  }
}

}  // namespace
