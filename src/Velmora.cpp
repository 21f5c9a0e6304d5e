// Velmora: keeps lists of employees in plain text files, from a menu.

#include "arguments.h"
#include "console.h"
#include "filesystem.h"
#include "operations.h"

/// Draws the menu screen and returns the key pressed, lowercased.
char menu() {
  inizio();
  scrivi("\n\n\t\tMENU'\n\n");
  scrivi("\n\t[V] Visualizza elenco dipendenti\n");
  scrivi("\n\t[A] Aggiungi dati dipendente\n");
  scrivi("\n\t[L] Crea il file che conterra' i dati\n");
  scrivi("\n\t[D] Cancella il contenuto di un file\n");
  scrivi("\n\t[E] Esci\n");
  scrivi("\n\tDigita la scelta...");
  return leggitasto();
}

int main(int argc, char** argv) {
  int stato = rispondiargomenti(argc, argv);
  if (stato >= 0) return stato;
  avviaconsole();
  // What was composed before a lock wait is on the screen while it lasts.
  impostaavvisoattesa(svuotaaterminale);
  try {
    char tasto;
    do {
      tasto = menu();
      switch (tasto) {
        case 'l': creafile(); break;
        case 'a': aggiungi(); break;
        case 'v': visualizza(); break;
        case 'd': cancelladatifile(); break;
        default: break;
      }
    } while (tasto != 'e');
  } catch (const FineIngresso&) {
    // The end of input leads to the same final screen, read no further.
  }
  pulisci();
  scrivi("\n\tProgramma terminato\n\n\t");
  try {
    pausa();
  } catch (const FineIngresso&) {
  }
  chiudiuscita();
  return 0;
}
