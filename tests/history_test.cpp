// The history of the lines entered: what is kept, the newest 50, and Up and
// Down over it with the line typed kept aside; on its own and through the
// console's lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "fake-console.h"
#include "history.h"

namespace {

std::string testo(const Riga& r) { return std::string(reinterpret_cast<const char*>(r.byte), r.n); }

/// Enters `testo` as a line.
void registra(Cronologia& c, const std::string& testo) {
  static Riga r;
  mettitesto(r, testo);
  registrariga(c, r);
}

/// An empty line and a repeat of the newest entry are not kept; an older
/// repeat is; past 50 the oldest goes.
TEST(History, WhatIsKept) {
  static Cronologia c;
  svuotacronologia(c);
  for (const char* riga : {"uno", "", "due", "due", "uno"}) registra(c, riga);
  ASSERT_EQ(c.n, 3u);
  EXPECT_EQ(c.voci[0], "uno");
  EXPECT_EQ(c.voci[1], "due");
  EXPECT_EQ(c.voci[2], "uno");
  for (int i = 0; i < 60; ++i) registra(c, "r" + std::to_string(i));
  ASSERT_EQ(c.n, kMaxCronologia);
  EXPECT_EQ(c.voci[0], "r10");
  EXPECT_EQ(c.voci[kMaxCronologia - 1], "r59");
  svuotacronologia(c);
  EXPECT_EQ(c.n, 0u);
}

/// Up stops at the oldest entry, Down past the newest brings back the line
/// typed as it was, the cursor at the end of each.
TEST(History, UpAndDownKeepTheLineTyped) {
  static Cronologia c;
  svuotacronologia(c);
  registra(c, "uno");
  registra(c, "due");
  static Riga r;
  mettitesto(r, "tr");
  r.voce = c.n;
  std::vector<std::string> viste;
  for (int su = 0; su < 3; ++su) {
    mostravoceprecedente(c, r);
    viste.push_back(testo(r));
  }
  for (int giu = 0; giu < 3; ++giu) {
    mostravocesuccessiva(c, r);
    viste.push_back(testo(r));
  }
  EXPECT_EQ(viste, (std::vector<std::string>{"due", "uno", "uno", "due", "tr", "tr"}));
  EXPECT_EQ(r.cursore, 2u);
}

// ---- through the console's lines ----

/// Each of `testi` a piece of its own, more than a key's time after the one
/// before.
std::vector<Pezzo> pezzi(const std::vector<std::string>& testi) {
  std::vector<Pezzo> p;
  for (const std::string& t : testi) p.push_back({t, !p.empty()});
  return p;
}

/// Up and Down walk the lines entered before, at every line prompt; the
/// line being typed comes back as it was; a recalled line is edited as a
/// copy; empty lines and repeats of the newest are not kept.
TEST(Cronologia, SuEGiu) {
  fintolocale("C");
  finta(pezzi({"uno\r", "due\r", "\r", "due\r", "tr", "\x1b[A", "\x1b[A", "X\r",
               "\x1b[A", "\x1b[A", "\x1b[A", "\x1b[A\r", "ci\x1b[A\x1b[A\x1b[B\x1b[B", "\r"}),
        true);
  std::vector<std::string> righe = righefinoallafine(60);
  EXPECT_EQ(righe, (std::vector<std::string>{"uno", "due", "", "due", "unoX", "uno", "ci"}));
}

TEST(Cronologia, AlPiuCinquantaRighe) {
  fintolocale("C");
  std::vector<std::string> testi;
  for (int i = 0; i < 60; ++i) testi.push_back("r" + std::to_string(i) + "\r");
  for (int i = 0; i < 55; ++i) testi.push_back("\x1b[A");
  testi.push_back("\r");
  finta(pezzi(testi), true);
  std::vector<std::string> righe = righefinoallafine(60);
  ASSERT_EQ(righe.size(), 61u);
  EXPECT_EQ(righe.back(), "r10");
}

}  // namespace
