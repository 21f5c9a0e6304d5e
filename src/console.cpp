// The console operations built from both sides of the console layer: the
// start, the screen header and the pause.

#include "console.h"

#include <cstdlib>

#include "charset.h"
#include "console-platform.h"

namespace {

const char kPromptPausa[] = "Premere un tasto per continuare . . . ";

}  // namespace

void avviaconsole() {
  Piattaforma p = avviapiattaforma();
  avviaschermo(p);
  avviaingresso(p, caratteriutf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                 std::getenv("LANG"), p.iutf8));
}

void inizio() {
  pulisci();
  scrivi("\n\tProgramma Velmora\tTeam Velmora, 16/12/2026\n");
  scrivi("\n\tArchivio dei dipendenti\n\n");
}

void pausa() {
  scrivi(kPromptPausa);
  bool fine = false;
  try {
    leggitasto();
  } catch (const FineIngresso&) {
    fine = true;
  }
  scrivi("\n");
  if (fine) throw FineIngresso();
}
