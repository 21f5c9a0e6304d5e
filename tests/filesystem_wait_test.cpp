// The lock wait: what is tried again within it, until when, and its notice,
// given once a wait and only when there is a retry.

#include <gtest/gtest.h>

#include "filesystem-wait.h"

namespace {

int avvisi = 0;
void contaavviso() { ++avvisi; }

class Aspetta : public testing::Test {
 protected:
  void SetUp() override {
    avvisi = 0;
    impostaattesalucchetto(100);
    impostaavvisoattesa(contaavviso);
  }
  void TearDown() override {
    impostaattesalucchetto(10000);
    impostaavvisoattesa(nullptr);
  }
};

TEST_F(Aspetta, RiuscitoSubitoNessunAvviso) {
  Attesa a = iniziaattesa();
  int prove = 0;
  EXPECT_TRUE(attendi(a, [&] { return ++prove > 0; }));
  EXPECT_EQ(prove, 1);
  EXPECT_EQ(avvisi, 0);
}

TEST_F(Aspetta, RiuscitoAllaTerzaProvaUnAvviso) {
  Attesa a = iniziaattesa();
  int prove = 0;
  EXPECT_TRUE(attendi(a, [&] { return ++prove == 3; }));
  EXPECT_EQ(prove, 3);
  EXPECT_EQ(avvisi, 1);
}

/// A wait that ran out fails what is tried in it after one more try, and
/// gives no second notice: one wait, one notice, however many opens and
/// locks it holds.
TEST_F(Aspetta, FinitaNonSiRiprovaNeSiRiavvisa) {
  Attesa a = iniziaattesa();
  int prove = 0;
  EXPECT_FALSE(attendi(a, [&] { return ++prove < 0; }));
  EXPECT_GE(prove, 2);
  EXPECT_EQ(avvisi, 1);
  prove = 0;
  EXPECT_FALSE(attendi(a, [&] { return ++prove < 0; }));
  EXPECT_EQ(prove, 1);
  EXPECT_EQ(avvisi, 1);
}

TEST_F(Aspetta, SenzaAvvisoSiAspettaLoStesso) {
  impostaavvisoattesa(nullptr);
  Attesa a = iniziaattesa();
  int prove = 0;
  EXPECT_TRUE(attendi(a, [&] { return ++prove == 2; }));
  EXPECT_EQ(prove, 2);
  EXPECT_EQ(avvisi, 0);
}

}  // namespace
