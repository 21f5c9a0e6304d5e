// What the program that starts Velmora may leave it with: signals ignored
// (nohup, a service manager), and a standard output left non-blocking with
// a reader that falls behind.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "run.h"
#include "tempdir.h"

namespace {

class Ignorato : public testing::TestWithParam<int> {};

/// A signal that ends Velmora stays ignored when it was ignored at start.
TEST_P(Ignorato, NonFinisceVelmora) {
  CartellaTemporanea dir;
  Esito e = eseguiignorando(dir.percorso(), GetParam(), "e");
  EXPECT_EQ(e.segnale, 0);
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(e.uscita, kMenu + kFine);
}

INSTANTIATE_TEST_SUITE_P(Segnali, Ignorato, testing::Values(SIGHUP, SIGINT, SIGTERM, SIGQUIT),
                         [](const testing::TestParamInfo<int>& i) {
                           switch (i.param) {
                             case SIGHUP: return std::string("Sighup");
                             case SIGINT: return std::string("Sigint");
                             case SIGTERM: return std::string("Sigterm");
                             default: return std::string("Sigquit");
                           }
                         });

/// Standard output left non-blocking, and full when Velmora writes: every
/// byte is waited out, none dropped, the screens' and the command line's.
TEST(UscitaNonBloccante, TuttoArrivaAUnLettoreLento) {
  CartellaTemporanea dir;
  const int schermi = 1000;  // well past what a pipe holds
  std::string atteso = kMenu;
  for (int i = 0; i < schermi; ++i) atteso += kMenu;
  Esito e = eseguilento(dir.percorso(), std::string(schermi, 'x') + "e");
  EXPECT_EQ(e.stato, 0);
  EXPECT_TRUE(e.uscita == atteso + kFine) << e.uscita.size() << " bytes of "
                                         << (atteso + kFine).size();
  std::vector<std::string> aiuto = comandoper(velmora());
  aiuto.push_back("--help");
  Esito subito = esegui(dir.percorso(), "", aiuto);
  Esito lento = eseguilento(dir.percorso(), "", aiuto);
  EXPECT_EQ(lento.stato, 0);
  EXPECT_EQ(lento.uscita, subito.uscita);
  EXPECT_NE(subito.uscita.find("man velmora"), std::string::npos);
}

}  // namespace
