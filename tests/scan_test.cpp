// The scans behind counting and the listing: the plain loop against tables
// of the rules, and every vector path that runs here against the plain
// loop, on tables and on random layouts.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scan.h"

namespace {

const char* nomevia(Via v) {
  switch (v) {
    case Via::semplice:
      return "semplice";
    case Via::sse2:
      return "sse2";
    case Via::avx2:
      return "avx2";
    case Via::neon:
      return "neon";
  }
  return "?";
}

/// Every way that runs here, the plain loop first.
std::vector<Via> vie() {
  std::vector<Via> v;
  for (Via w : {Via::semplice, Via::sse2, Via::avx2, Via::neon})
    if (viadisponibile(w)) v.push_back(w);
  return v;
}

const unsigned char* byte(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(Vie, LaMiglioreCorreELaSempliceSempre) {
  EXPECT_TRUE(viadisponibile(Via::semplice));
  EXPECT_TRUE(viadisponibile(viamigliore()));
#if defined(__x86_64__) || defined(_M_X64)
  EXPECT_TRUE(viadisponibile(Via::sse2));  // the x86-64 baseline
#endif
#if defined(__aarch64__)
  EXPECT_TRUE(viadisponibile(Via::neon));
#endif
  for (Via v : vie()) std::printf("runs here: %s\n", nomevia(v));
}

// ---- the rules, on every way ----

struct CasoSalto {
  std::string dati;
  std::size_t arresto;  // where the scan stops
};

/// `prima` repeated `volte` times, then `dopo`.
std::string ripeti(const std::string& prima, std::size_t volte, const std::string& dopo = "") {
  std::string s;
  for (std::size_t i = 0; i < volte; ++i) s += prima;
  return s + dopo;
}

TEST(SaltaFineRighe, SoloLeFineRiga) {
  // Long cases stop inside a group of 64 bytes, on its edges and past them.
  std::vector<CasoSalto> casi = {
      {"", 0},          {"\n", 1},          {"\r\n", 2},        {"\r", 1},
      {"\r\r\n", 0},    {"\n\n\ra", 2},     {"\n\r\n x", 3},    {"a\n", 0},
      {" \n", 0},       {"\n\t", 1},        {"\n\r\r", 1},      {"\n\r", 2},
      {ripeti("\n", 63, "x"), 63},          {ripeti("\n", 64, "x"), 64},
      {ripeti("\n", 65, "\rx"), 65},        {ripeti("\r\n", 32, "\r\r\n"), 64},
      {ripeti("\r\n", 100, "\n\f"), 201},   {ripeti("\n", 300), 300},
      {ripeti("\n", 127, "\r"), 128},       {ripeti("\n", 127, "\r\n"), 129},
      {ripeti("\n", 64, "\r") + ripeti("\n", 64), 64 + 1 + 64},
      // Stops inside a group, well before the end.
      {ripeti("\n", 5, "\r ") + ripeti("\n", 100), 5},
      {ripeti("\r\n", 35, "a") + ripeti("\n", 100), 70},
      {ripeti("\n", 127, "\r\r") + ripeti("\n", 100), 127},
  };
  for (const CasoSalto& c : casi)
    for (Via v : vie())
      EXPECT_EQ(saltafinerighe(byte(c.dati), c.dati.size(), v), c.arresto)
          << nomevia(v) << " " << testing::PrintToString(c.dati);
}

TEST(SaltaSpazi, SoloGliSpazi) {
  std::vector<CasoSalto> casi = {
      {"", 0},
      {" \t\n\v\f\r", 6},
      {std::string(" \0", 2), 1},
      {"\x08", 0},
      {"\x0e", 0},
      {"\x1f", 0},
      {"\x7f", 0},
      {"\x80", 0},
      {"\x89", 0},  // \t with the top bit set
      {"\xa0", 0},  // space with the top bit set
      {"\xff", 0},
      {ripeti(" ", 63, "a"), 63},
      {ripeti(" \t\n\v\f\r", 20, "\x8d"), 120},
      {ripeti(" ", 64, "!"), 64},
      {ripeti(" ", 1000), 1000},
      {ripeti("\t", 129, "0"), 129},
      {ripeti(" ", 10, "a") + ripeti(" ", 100), 10},
      {ripeti("\r\n", 50, "\x1b") + ripeti(" ", 100), 100},
  };
  for (const CasoSalto& c : casi)
    for (Via v : vie())
      EXPECT_EQ(saltaspazinelblocco(byte(c.dati), c.dati.size(), v), c.arresto)
          << nomevia(v) << " " << testing::PrintToString(c.dati);
  // Every byte value, on its own and deep in a group; up to the line's
  // end, a "\n" stops the skip as any other byte that is not white space.
  for (int b = 0; b < 256; ++b) {
    std::string s = ripeti(" ", 40) + static_cast<char>(b) + ripeti(" ", 40);
    bool bianco = b == ' ' || (b >= '\t' && b <= '\r');
    for (Via v : vie()) {
      EXPECT_EQ(saltaspazinelblocco(byte(s), s.size(), v), bianco ? s.size() : 40u)
          << nomevia(v) << " " << b;
      EXPECT_EQ(saltaspazinelbloccofinoacapo(byte(s), s.size(), v),
                bianco && b != '\n' ? s.size() : 40u)
          << nomevia(v) << " " << b;
    }
  }
}

/// A long run of line ends, as the vector paths cross it fastest, broken at
/// each place by the "\r" of a "\r\n" or by a byte that stops the skip.
TEST(SaltaFineRighe, UnByteInUnaLungaCorsa) {
  for (char b : {'\r', 'x'}) {
    for (std::size_t k = 0; k < 300; ++k) {
      std::string s(300, '\n');
      s[k] = b;
      for (Via v : vie())
        EXPECT_EQ(saltafinerighe(byte(s), s.size(), v), b == 'x' ? k : s.size())
            << nomevia(v) << " " << static_cast<int>(b) << " at " << k;
    }
  }
}

/// Runs of blank lines ended as Windows ends them, either way against the
/// groups (the "\r" first, or a "\n" before the first "\r"), as long as
/// the groups and stretches of groups the vector paths cross at once and a
/// few bytes either side, then each way a run can end: a byte that stops the
/// skip, a "\r" that no "\n" follows, a "\r" at the end of the block, a
/// "\r" before a "\r\n", the block's end, a lone "\n".
TEST(LineEndSkip, CrlfRunsAtGroupEdges) {
  struct Fine {
    std::string byte;
    std::size_t oltre;  // how far past the run the skip stops
  };
  const std::vector<Fine> fini = {{"x", 0},    {"\rx", 0}, {"\r", 1}, {"\r\r\n", 0},
                                  {"", 0},     {"\nx", 1}, {"\n\r", 2}, {"\r \n", 0}};
  for (const std::string prima : {"", "\n"}) {
    for (std::size_t bordo : {64u, 128u, 256u, 320u, 512u, 1024u}) {
      for (std::size_t lunghezza = bordo - 4; lunghezza <= bordo + 4; lunghezza += 2) {
        const std::string corsa = prima + ripeti("\r\n", (lunghezza - prima.size()) / 2);
        for (const Fine& f : fini) {
          const std::string s = corsa + f.byte;
          for (Via v : vie())
            EXPECT_EQ(saltafinerighe(byte(s), s.size(), v), corsa.size() + f.oltre)
                << nomevia(v) << " " << corsa.size() << " bytes then "
                << testing::PrintToString(f.byte);
        }
      }
    }
  }
}

/// A long run of "\r\n", either way against the groups, broken at each
/// place by a byte that stops the skip or by a "\r" in place of a "\n":
/// either stops it at the "\r" before the break, or at the break itself.
TEST(LineEndSkip, OneByteInALongCrlfRun) {
  for (const std::string prima : {"", "\n"}) {
    const std::string corsa = prima + ripeti("\r\n", 300);
    for (char b : {'x', '\r'}) {
      for (std::size_t k = prima.size(); k < corsa.size(); ++k) {
        std::string s = corsa;
        s[k] = b;
        // A "\n" gone from its "\r".
        const bool dopocr = k > 0 && s[k - 1] == '\r' && corsa[k] == '\n';
        std::size_t attesa = dopocr ? k - 1 : b == 'x' ? k : s.size();
        for (Via v : vie())
          EXPECT_EQ(saltafinerighe(byte(s), s.size(), v), attesa)
              << nomevia(v) << " " << static_cast<int>(b) << " at " << k << " of "
              << testing::PrintToString(prima);
      }
    }
  }
}

/// A long run of spaces, as the vector paths cross it fastest, broken at
/// each place by one other byte: white space, a line end, or a stop.
TEST(SaltaSpazi, UnByteInUnaLungaCorsa) {
  for (char b : {'\t', '\n', 'x'}) {
    for (std::size_t k = 0; k < 300; ++k) {
      std::string s(300, ' ');
      s[k] = b;
      for (Via v : vie()) {
        EXPECT_EQ(saltaspazinelblocco(byte(s), s.size(), v), b == 'x' ? k : s.size())
            << nomevia(v) << " " << static_cast<int>(b) << " at " << k;
        EXPECT_EQ(saltaspazinelbloccofinoacapo(byte(s), s.size(), v), b == '\t' ? s.size() : k)
            << nomevia(v) << " " << static_cast<int>(b) << " at " << k;
      }
    }
  }
}

TEST(SaltaSpazi, FinoAlCapo) {
  std::vector<CasoSalto> casi = {
      {"", 0},
      {" \t\v\f\r\n", 5},
      {"\n", 0},
      {"\r\n", 1},
      {ripeti(" \t\v\f\r", 30, "\n") + ripeti(" ", 100), 150},
      {ripeti(" ", 63, "\n"), 63},
      {ripeti(" ", 64, "\na"), 64},
      {ripeti(" ", 1000), 1000},
      {ripeti("\t", 129, "x\n"), 129},
  };
  for (const CasoSalto& c : casi)
    for (Via v : vie())
      EXPECT_EQ(saltaspazinelbloccofinoacapo(byte(c.dati), c.dati.size(), v), c.arresto)
          << nomevia(v) << " " << testing::PrintToString(c.dati);
}

struct CasoConto {
  std::string dati;  // the two bytes before the block, then the block
  std::uint64_t righe;
};

TEST(ContaFineRighe, LeRigheConAlmenoUnByte) {
  std::vector<CasoConto> casi = {
      {"\n\n", 0},
      {"\n\na\n", 1},
      {"\n\n\n", 0},
      {"\n\r\n", 0},    // a "\r\n" right after a line end
      {"a\r\n", 1},     // a "\r\n" after a byte
      {"\r\r\n", 1},    // after a lone "\r"
      {"\n\n\r\r\n", 1},
      {"\n\na\rb\r", 0},
      {"\n\n" + ripeti("a\n", 1000), 1000},
      {"\n\n" + ripeti("\n", 1000), 0},
      {"\n\n" + ripeti("a\r\n\r\n", 500), 500},
      {"\n\n" + ripeti("\r\n", 500), 0},
      {"\n\n" + ripeti("\r", 500), 0},
      // A "\n" in the same lane of every vector: each lane's sum at its
      // most, for as long as a block.
      {"ab" + ripeti("\nabcdefghijklmno", 8192), 8192},
      {"ab" + ripeti("x\nabcdefghijklmn", 8192), 8192},
      {"ab" + ripeti("\nabcdefghijklmnopqrstuvwxyz01234", 4096), 4096},
  };
  for (const CasoConto& c : casi)
    for (Via v : vie())
      EXPECT_EQ(contafinerighe(byte(c.dati) + 2, c.dati.size() - 2, v), c.righe)
          << nomevia(v) << " " << testing::PrintToString(c.dati.substr(0, 40));
}

// ---- every path against the plain loop, on random layouts ----

/// A random layout of `n` bytes: record words, lone "\r", "\n", "\r\n",
/// runs of blank lines either way, runs of white space, bytes that are not
/// text; then lone "\r" put on and around the edges of groups of 16 bytes.
std::string disposizione(std::mt19937& caso, std::size_t n) {
  static const char* const pezzi[] = {"\n", "\r\n", "\r", " ", "\t", "\v", "\f", "Mario",
                                      "De_Luca", "12.50", "\r\r", "\n\r", "\x80\xff", "\x1a"};
  std::string s;
  while (s.size() < n) {
    switch (caso() % 8) {
      case 0:
        s.append(caso() % 700, '\n');
        break;
      case 1:
        // Long enough for the stretches of four groups that a run is crossed in.
        s += ripeti("\r\n", caso() % 400);
        break;
      case 2:
        s.append(caso() % 200, caso() % 2 ? ' ' : '\t');
        break;
      default:
        s += pezzi[caso() % (sizeof pezzi / sizeof pezzi[0])];
        break;
    }
  }
  s.resize(n);
  for (std::size_t bordo = 16; bordo + 1 < n; bordo += 16)
    if (caso() % 3 == 0) s[bordo - 1 + caso() % 3] = '\r';
  return s;
}

TEST(Vie, ComeIlCicloSempliceSuDisposizioniACaso) {
  std::mt19937 caso(25);
  for (int volta = 0; volta < 60; ++volta) {
    const std::string s = disposizione(caso, 2 + 2000 + caso() % 3000);
    const unsigned char* b = byte(s);
    const std::size_t n = s.size();
    for (Via v : vie()) {
      if (v == Via::semplice) continue;
      SCOPED_TRACE(std::string(nomevia(v)) + " layout " + std::to_string(volta));
      // Counting: from every place against the groups, and every short length.
      for (std::size_t da = 2; da < 2 + 80; ++da)
        ASSERT_EQ(contafinerighe(b + da, n - da, v), contafinerighe(b + da, n - da, Via::semplice))
            << da;
      for (std::size_t lunghezza = 0; lunghezza < 300; ++lunghezza)
        ASSERT_EQ(contafinerighe(b + 2, lunghezza, v),
                  contafinerighe(b + 2, lunghezza, Via::semplice))
            << lunghezza;
      // Skipping: from every byte, to the end and to a random end.
      for (std::size_t da = 0; da < n; ++da) {
        std::size_t resto = n - da, corto = caso() % (resto + 1);
        ASSERT_EQ(saltafinerighe(b + da, resto, v), saltafinerighe(b + da, resto, Via::semplice))
            << da;
        ASSERT_EQ(saltafinerighe(b + da, corto, v), saltafinerighe(b + da, corto, Via::semplice))
            << da;
        ASSERT_EQ(saltaspazinelblocco(b + da, resto, v),
                  saltaspazinelblocco(b + da, resto, Via::semplice))
            << da;
        ASSERT_EQ(saltaspazinelblocco(b + da, corto, v),
                  saltaspazinelblocco(b + da, corto, Via::semplice))
            << da;
        ASSERT_EQ(saltaspazinelbloccofinoacapo(b + da, resto, v),
                  saltaspazinelbloccofinoacapo(b + da, resto, Via::semplice))
            << da;
      }
    }
  }
}

/// White space as the record reader sees it, a byte at a time.
std::size_t saltariferimento(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && std::strchr(" \t\n\v\f\r", s[i]) != nullptr && s[i] != '\0') ++i;
  return i;
}

TEST(SaltaSpazi, ComeUnByteAllaVolta) {
  std::mt19937 caso(11);
  const std::string bianchi = " \t\n\v\f\r";
  const std::string altri = std::string("a\0\x08\x0e\x1f!\x7f\x80\xff", 9);
  for (std::size_t lunghezza : {0, 1, 15, 16, 17, 31, 64, 100, 1000}) {
    for (int volta = 0; volta < 20; ++volta) {
      std::string s(lunghezza, ' ');
      for (char& c : s) c = bianchi[caso() % bianchi.size()];
      if (lunghezza > 0 && volta % 4 != 0) s[caso() % lunghezza] = altri[caso() % altri.size()];
      EXPECT_EQ(saltaspazinelblocco(reinterpret_cast<const unsigned char*>(s.data()), s.size()),
                saltariferimento(s))
          << lunghezza << " " << volta;
    }
  }
}

}  // namespace
