// The console operations over a scripted platform: the header and the
// pause, and the end of input met by every read after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "fake-console.h"

namespace {

/// The header clears the screen and writes the program's title lines;
/// the pause writes its prompt, takes a key, and ends its line.
TEST(Console, TheHeaderAndThePause) {
  finta({{"x"}}, true);
  inizio();
  pausa();
  svuotauscita();
  EXPECT_EQ(fintauscita(),
            "\x1b[H\x1b[2J\x1b[3J\n\tProgramma Velmora\tTeam Velmora, 16/12/2026\n"
            "\n\tArchivio dei dipendenti\n\n"
            "Premere un tasto per continuare . . . \n");
}

TEST(FineIngresso, OgniLetturaSuccessivaLaIncontra) {
  finta({{"x"}}, false);
  pausa();
  char campo[19];
  EXPECT_THROW(leggiriga(campo), FineIngresso);
  EXPECT_THROW(leggitasto(), FineIngresso);
  EXPECT_THROW(pausa(), FineIngresso);
  svuotauscita();
  EXPECT_EQ(fintauscita(),
            "Premere un tasto per continuare . . . \n"
            "Premere un tasto per continuare . . . \n");
}

}  // namespace
