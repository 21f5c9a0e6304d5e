// Whole piped sessions of the built binary: the menu, the way out, and the
// end of input wherever it comes.

#include <gtest/gtest.h>

#include "run.h"
#include "tempdir.h"

namespace {

// One piped session: the test's name, every byte sent to the binary's input, and the exact bytes
// it must write back.
struct Sessione {
  const char* nome;
  std::string ingresso;
  std::string uscita;
};

class Menu : public testing::TestWithParam<Sessione> {};

// Each case runs in its own empty temporary directory, so every file name typed is not found; the
// whole output must match byte for byte and the exit status must be 0, even when input ends
// mid-operation.
TEST_P(Menu, UscitaBytePerByte) {
  CartellaTemporanea dir;
  Esito e = esegui(dir.percorso(), GetParam().ingresso);
  EXPECT_EQ(e.uscita, GetParam().uscita);
  EXPECT_EQ(e.stato, 0);
}

// Shown after a file prompt when the named file is absent, then followed by the pause.
const std::string kNonTrovato = "\n\n\t!!Attenzione. File non trovato!!\n\n\t";

// Test names come from nome, so each must be unique; in TastiSenzaVoce the six bytes before "e"
// (x, 1, \n, ESC, [, B) each redraw the menu, giving seven menus in all.
INSTANTIATE_TEST_SUITE_P(
    Sessioni, Menu,
    testing::Values(
        Sessione{"Esci", "e", kMenu + kFine},
        Sessione{"EsciMaiuscola", "E", kMenu + kFine},
        Sessione{"EsciEPoiAltro", "exyz", kMenu + kFine},
        Sessione{"NessunIngresso", "", kMenu + kFine},
        Sessione{"TastiSenzaVoce", "x1\n\x1b[Be", kMenu + kMenu + kMenu + kMenu + kMenu + kMenu +
                                                      kMenu + kFine},
        Sessione{"FineDentroUnOperazione", "vnone\n",
                 kMenu + kTesta + "\n\n\tInserisci il nome del file che contiene i dati : " +
                     kNonTrovato + kPausa + kFine},
        Sessione{"FineAlPromptDelFile", "v",
                 kMenu + kTesta + "\n\n\tInserisci il nome del file che contiene i dati : " +
                     kFine},
        Sessione{"MenuDopoOgniOperazione", "Vnone\nxAnone\nxDnone\nxe",
                 kMenu + kTesta + "\n\n\tInserisci il nome del file che contiene i dati : " +
                     kNonTrovato + kPausa + kMenu + kTesta +
                     "\n\n\tInserisci il nome del file a cui aggiungere i dati : " + kNonTrovato +
                     kPausa + kMenu + kTesta + "\n\n\tCancellazione contenuto del file" +
                     "\n\n\tInserisci il nome del file da svuotare : " + kNonTrovato + kPausa +
                     kMenu + kFine}),
    [](const testing::TestParamInfo<Sessione>& i) { return std::string(i.param.nome); });

}  // namespace
