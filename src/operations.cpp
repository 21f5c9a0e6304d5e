// The four operations of the menu: creating, adding to, listing and clearing
// a data file, each with its own prompts, screens and messages.

#include "operations.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "checks.h"
#include "console.h"
#include "datafile.h"
#include "filesystem-bom.h"
#include "guard.h"

namespace {

const char kNonTrovato[] = "\n\n\t!!Attenzione. File non trovato!!\n\n\t";
const char kIlleggibile[] = "\n\n\t!!Dati del file non leggibili!!\n\n\t";
const char kNonScritto[] = "\n\n\t!!Errore. Impossibile scrivere nel file!!\n\n\t";
const char kNonSvuotato[] = "\n\nERRORE, Cancellazione non eseguita\n\n\t";

/// Writes `prima`, the text `esterno` that came from outside, and `dopo`.
void scrivinome(const char* prima, const char* esterno, const char* dopo) {
  scrivi(prima);
  scriviesterno(esterno);
  scrivi(dopo);
}

/// Starts a screen with `domanda`, reads a file name of the add, list and
/// clear prompts and makes its path, then starts the operation's wait `a`
/// and tests the file as `u` needs it.  When no data file has that name, or
/// another program keeps it from being used so (then `trattenuto` is the
/// message), says so, pauses and returns false.
bool chiedifileesistente(const char* domanda, const char* trattenuto, Uso u,
                         char (&nomefile)[kNomeFile], Attesa& a) {
  char digitato[kMaxNomeDigitato + 1];
  inizio();
  scrivi(domanda);
  leggirigafile(digitato);
  componinomefile(nomefile, digitato);
  a = iniziaattesa();
  switch (esistefile(nomefile, u, a)) {
    case Esistenza::leggibile:
      return true;
    case Esistenza::trattenuto:
      scrivi(trattenuto);
      break;
    case Esistenza::assente:
      scrivi(kNonTrovato);
      break;
  }
  pausa();
  return false;
}

/// Reads a file name at creation until one passes the length rule and the
/// character check, without writing the prompt again.
void leggifilenuovo(char (&nomefile)[kNomeFile]) {
  char digitato[kMaxNomeNuovo + 2];  // one byte more, so a longer name is seen
  for (;;) {
    leggiriga(digitato);
    if (std::strlen(digitato) > kMaxNomeNuovo)
      scrivi("\n\tAttenzione,nome file troppo lungo. Ripeti!!\n");
    else if (controllanomefile(digitato) == 0)
      break;
  }
  componinomefile(nomefile, digitato);
}

void ricrea(const char* nomefile) {
  scrivi("\n\tATTENZIONE!!\n");
  scrivinome("\n\tIl file - ", nomefile, " - esiste gia', se si continua con la creazione\n");
  scrivi("\til contenuto del vecchio file verra cancellatto\n");
  scrivi("\tcontinuare (s / n) ?");
  if (leggitasto() != 's') {
    scrivi("\n\tCreazione annullata...\n\n\t");
    return;
  }
  Attesa a = iniziaattesa();
  if (svuotafile(nomefile, a))
    scrivinome("\n\tIl file - ", nomefile, " - e' stato ricreato \n\n\t");
  else
    scrivi("\n\tCreazione file non riuscita!!\n\n\t");
}

/// Reads a first name or surname until it passes the check and is not empty.
void leggicampo(const char* prompt, char (&campo)[kMaxCampo + 1]) {
  char digitato[20];  // 19 bytes kept: a longer name meets the length rule
  for (;;) {
    scrivi(prompt);
    leggiriga(digitato);
    if (controllocaratteri(digitato) != 0) continue;
    if (digitato[0] != '\0') break;
    scrivi("\t!!Nome/cognome mancante.Ripeti!!\n");
  }
  std::snprintf(campo, sizeof campo, "%.*s", static_cast<int>(kMaxCampo), digitato);
}

float leggistipendio() {
  char digitato[20];  // the salary is its first 19 bytes
  do {
    scrivi("\tStipendio : ");
    leggiriga(digitato);
  } while (controllonumeri(digitato) != 0);
  return static_cast<float>(std::atof(digitato));
}

/// Asks for one employee and appends the record; false when it could not be
/// written.
bool aggiungiuno(const char* nomefile) {
  dipendente d;
  inizio();
  scrivi("\n\n\tDati dipendente \n\n");
  leggicampo("\tNome : ", d.nome);
  leggicampo("\tCognome : ", d.cognome);
  d.stipendio = leggistipendio();
  Attesa a = iniziaattesa();  // the fields were typed: a wait of the record's own
  return aggiungirecord(nomefile, d, a);
}

void mostrarecord(const dipendente& d) {
  char stipendio[32];
  scrivi("\n\n\tDati dipendente \n\n");
  scrivinome("\tNome :\t\t", d.nome, "\n\tCognome :\t");
  scrivinome("", d.cognome, "\n\tStipendio :\t");
  std::snprintf(stipendio, sizeof stipendio, "%g", static_cast<double>(d.stipendio));
  scrivi(stipendio);
  scrivi("\n\n\n\tPremi [s] per visualizzare i dati del dipendente successivo");
  scrivi("\n\t      [m] per tornare al menu' principale");
}

/// Shows the records of `l` one per screen until the user or the file stops.
void elenca(Lettore& l, const char* nomefile) {
  for (;;) {
    dipendente d;
    inizio();
    if (!leggirecord(l, d)) {
      scrivi(kIlleggibile);
      return;
    }
    mostrarecord(d);
    char tasto = leggitasto();
    if (solospazio(l) || tasto != 's') break;
  }
  scrivinome("\n\n\tElenco del file - ", nomefile, " - terminato\n\n\t");
}

/// Lists the records of `nomefile`, found a moment ago, from its first
/// record line, or says that it holds none or cannot be read; it is opened
/// within what is left of the listing's wait `a`.
void mostrafile(const char* nomefile, Attesa& a) {
  Maniglia file;
  if (!aprilettura(nomefile, file, a)) {
    // Still held by another program, it is there but cannot be read; only
    // a file gone since is not found.
    bool andato = esistefile(nomefile, Uso::lettura, a) == Esistenza::assente;
    scrivi(andato ? kNonTrovato : kIlleggibile);
    return;
  }
  Guardia chiudi([&] { chiudifile(file); });
  Lettore l;
  int conto = cercaprimariga(l, file);
  if (conto < 0)
    scrivi(kIlleggibile);
  else if (conto == 0)
    scrivi("\n\n\tIl file non contiene nessun dato!!\n\n\t");
  else
    elenca(l, nomefile);
}

}  // namespace

void creafile() {
  char nomefile[kNomeFile];
  inizio();
  scrivi("\n\tCreazione del file....\n\n\n");
  scrivi("\tInserisci un nome per il file (max 14 caratteri) :\n\n\t");
  leggifilenuovo(nomefile);
  switch (trovafile(nomefile)) {
    case Presenza::regolare:
      ricrea(nomefile);
      break;
    case Presenza::assente:
      if (creafilevuoto(nomefile)) {
        scrivinome("\n\tFile - ", nomefile, " - creato correttamente \n\n\t");
        break;
      }
      [[fallthrough]];
    case Presenza::altro:
      scrivi("\n\tErrore nella creazione del file!!\n\n\t");
      break;
  }
  pausa();
}

void aggiungi() {
  char nomefile[kNomeFile];
  Attesa a;
  if (!chiedifileesistente("\n\n\tInserisci il nome del file a cui aggiungere i dati : ",
                           kNonScritto, Uso::scrittura, nomefile, a))
    return;
  // A file that takes no record lines (UTF-16 text) is left alone before
  // any field is asked.
  if (!accettarighe(nomefile, a)) {
    scrivi(kNonScritto);
    pausa();
    return;
  }
  do {
    if (!aggiungiuno(nomefile)) {
      scrivi(kNonScritto);
      pausa();
      return;
    }
    scrivi("\n\n\tVuoi inserire i dati di unaltro dipendente (s / n)?");
  } while (leggitasto() == 's');
}

void visualizza() {
  char nomefile[kNomeFile];
  Attesa a;  // one for the test, the count and the reading: no input comes between
  if (!chiedifileesistente("\n\n\tInserisci il nome del file che contiene i dati : ",
                           kIlleggibile, Uso::lettura, nomefile, a))
    return;
  mostrafile(nomefile, a);
  pausa();
}

void cancelladatifile() {
  char nomefile[kNomeFile];
  Attesa a;
  if (!chiedifileesistente("\n\n\tCancellazione contenuto del file"
                           "\n\n\tInserisci il nome del file da svuotare : ",
                           kNonSvuotato, Uso::scrittura, nomefile, a))
    return;
  scrivi("\n\n\t!!ATTENZIONE. Se si continua con questa operazione il contenuto");
  scrivi("\n\tdel file andra perso. Continuare (s / n)");
  char tasto;
  do {
    tasto = leggitasto();
  } while (tasto != 's' && tasto != 'n');
  if (tasto == 'n') {
    scrivi("\n\n\tCancellazione annullata!!\n\n\t");
  } else {
    a = iniziaattesa();  // the answer was read: a wait of the emptying's own
    scrivi(svuotafile(nomefile, a) ? "\n\n\tCancellazione del contenuto eseguita!!\n\n\t"
                                   : kNonSvuotato);
  }
  pausa();
}
