// The rules of line ends and pastes: the LF that belongs to a CR (within
// 50 ms, by the console's own clock), a CR after a CR, and the runs of line
// ends inside a paste, on their own and through the console's keys and
// lines.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console.h"
#include "fake-console.h"
#include "line-ends.h"

namespace {

/// An input buffer holding `byte`, nothing taken, outside a paste.
void riempi(Ingresso& s, const std::string& byte) {
  std::memcpy(s.byte, byte.data(), byte.size());
  s.inpos = 0;
  s.inlen = byte.size();
  s.finito = true;  // no read goes past these bytes
  s.incolla = s.dopofine = s.crinattesa = false;
}

/// The LF right behind a CR goes with it; anything else stays to be taken.
TEST(LineEnds, TheLfRightBehindACrGoesWithIt) {
  struct Caso {
    const char* dopo;  // the bytes behind the CR
    std::size_t presi;
  };
  for (const Caso& c : {Caso{"\nx", 1}, Caso{"\rx", 0}, Caso{"x\n", 0}, Caso{"\n\n", 1}}) {
    static Ingresso s;
    riempi(s, c.dopo);
    segnacr(s);
    EXPECT_EQ(s.inpos, c.presi) << c.dopo;
    EXPECT_FALSE(s.crinattesa) << c.dopo;
  }
}

/// Inside a paste the run of CR and LF after a line end or a key goes with
/// it, up to the first other byte; outside one nothing is dropped.
TEST(LineEnds, InAPasteTheRunAfterALineEndGoesWithIt) {
  static Ingresso s;
  riempi(s, "");
  s.incolla = true;
  dopofineriga(s, 'a');
  for (unsigned char c : std::string("\r\n\r\r")) EXPECT_TRUE(saltafineincollata(s, c));
  EXPECT_FALSE(saltafineincollata(s, 'b'));
  EXPECT_FALSE(saltafineincollata(s, '\n'));  // the run was broken
  dopofineriga(s, '\n');
  s.incolla = false;  // the paste ended
  EXPECT_FALSE(saltafineincollata(s, '\r'));
}

/// The markers around a paste are taken whole and say where it starts and
/// ends; any other key is left to be taken.
TEST(LineEnds, APastesMarkersAreTakenWhole) {
  static Ingresso s;
  riempi(s, "\x1b[200~");
  s.dopofine = true;
  EXPECT_TRUE(prendimarcaincolla(s, 6));
  EXPECT_TRUE(s.incolla);
  EXPECT_FALSE(s.dopofine);
  EXPECT_EQ(s.inpos, 6u);
  riempi(s, "\x1b[201~");
  s.incolla = true;
  EXPECT_TRUE(prendimarcaincolla(s, 6));
  EXPECT_FALSE(s.incolla);
  for (const char* altro : {"\x1b[A", "\x1b[200", "\x1b[202~"}) {
    riempi(s, altro);
    EXPECT_FALSE(prendimarcaincolla(s, std::strlen(altro))) << altro + 1;
    EXPECT_EQ(s.inpos, 0u);
  }
}

// ---- through the console's keys ----

struct CasoTasti {
  const char* nome;
  std::vector<Pezzo> pezzi;
  std::string tasti;  // the first byte of each key, lowercased
};

class LineEndKeys : public testing::TestWithParam<CasoTasti> {};

TEST_P(LineEndKeys, AtATerminal) {
  EXPECT_EQ(tastifinoallafine(GetParam().pezzi, true), GetParam().tasti);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, LineEndKeys,
    testing::Values(
        // Enter is CR: an LF right behind it, within the key timeout, goes
        // with it; a late one is a key of its own.
        CasoTasti{"InvioCrLf", {{"\r\ns"}}, "\rs"},
        CasoTasti{"InvioCrPoiLf", {{"\r"}, {"\ns"}}, "\rs"},
        CasoTasti{"InvioCrLfTardi", {{"\r"}, {"\ns", true}}, "\r\ns"},
        CasoTasti{"LfDaSolo", {{"\n\ns"}}, "\n\ns"},
        // A CR right after a CR is an Enter of its own, as a script sends it.
        CasoTasti{"InvioCrCr", {{"\r\rs"}}, "\r\rs"},
        // In a paste, the line ends after a key go with it.
        CasoTasti{"IncollatiConFineRiga", {{"\x1b[200~s\r\r\nn\n\x1b[201~\r"}}, "sn\r"}),
    [](const testing::TestParamInfo<CasoTasti>& i) { return std::string(i.param.nome); });

// ---- through the console's lines, by its own clock ----

struct CasoDopoCr {
  const char* nome;
  long long dopo;    // the LF comes this long after the CR that ended a line
  long long lavoro;  // the time Velmora takes before the next read
  std::vector<std::string> righe;
};

class DopoCr : public testing::TestWithParam<CasoDopoCr> {};

/// An LF within 50 ms of a CR that ended a line belongs to it; one that
/// comes later, however long Velmora worked between the two reads, is an
/// Enter of its own.
TEST_P(DopoCr, LfEntroCinquantaMillisecondi) {
  const CasoDopoCr& c = GetParam();
  fintolocale("C");
  std::vector<Pezzo> p = {{"abc\r"}, {"\nx\r"}};
  p[1].dopo = c.dopo;
  finta(p, true);
  std::vector<std::string> righe;
  char campo[64];
  try {
    for (;;) {
      leggiriga(campo, 60);
      righe.emplace_back(campo);
      fintotempo(c.lavoro);
    }
  } catch (const FineIngresso&) {
  }
  EXPECT_EQ(righe, c.righe);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, DopoCr,
    testing::Values(CasoDopoCr{"Subito", 30, 0, {"abc", "x"}},
                    CasoDopoCr{"DopoIlLimite", 60, 0, {"abc", "", "x"}},
                    CasoDopoCr{"DopoUnLavoroLungo", 130, 100, {"abc", "", "x"}}),
    [](const testing::TestParamInfo<CasoDopoCr>& i) { return std::string(i.param.nome); });

}  // namespace
