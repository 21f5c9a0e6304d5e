// Tab's completion of a file name in a line that the console edits itself.

#include "completion-console.h"

#include <algorithm>
#include <string>

#include "completion.h"
#include "utf8.h"

namespace {

/// A file name's line across the console reads it takes.
struct LineaFile {
  const ConsoleDiRighe* console = nullptr;
  const RigaFile* riga = nullptr;
  CellaConsole inizio;     // where the console echoes the line
  bool tabvuoto = false;   // the last Tab added nothing to `testovuoto`
  std::string testovuoto;
};

/// The cursor's cell, and into `larghezza` the screen's width (0 when the
/// console does not tell it); `prima` when it does not tell the cell.
CellaConsole dovecursore(const ConsoleDiRighe& c, CellaConsole prima, std::size_t& larghezza) {
  CellaConsole cella;
  larghezza = 0;
  if (c.cursore(cella, larghezza)) return cella;
  larghezza = 0;
  return prima;
}

/// What a Tab does to the text `digitato` before it: the line it leaves
/// (completed, or as it was), and into `elenco` the listing when it comes
/// right after a Tab that left this same text, with several candidates and
/// nothing more to add, whether or not that Tab added text.
std::string completatab(const std::string& digitato, LineaFile& l, std::string& elenco) {
  bool secondo = l.tabvuoto && l.testovuoto == digitato;
  l.tabvuoto = false;
  // Windows compares file names in any case.
  Completamento c = completa(digitato.data(), digitato.size(), l.riga->capacita, true);
  if (c.nomi.empty()) return digitato;
  l.tabvuoto = true;
  l.testovuoto = c.testo;
  if (c.testo != digitato || !secondo || c.nomi.size() < 2) return c.testo;
  std::size_t larghezza;
  dovecursore(*l.console, l.inizio, larghezza);
  elenco = elencocandidati(c.nomi, larghezza);
  return digitato;
}

/// A read of a file name's line that a Tab ended: the `letti` units at
/// `dove` hold that Tab, and before it what was typed before the cursor.
/// Puts at `dove` the line that the next read starts from, written on the
/// screen in place of the console's echo, and returns its length (less
/// than `quanti`).
std::size_t dopotab(char16_t* dove, std::size_t letti, std::size_t quanti, LineaFile& l) {
  std::size_t prima = std::find(dove, dove + letti, kTabConsole) - dove;
  // A console that moves its cursor one unit at a time can leave half a
  // character before the Tab; it goes with the rest.
  if (prima > 0 && altosurrogato(dove[prima - 1])) --prima;
  std::string digitato = utf8da16(dove, prima);
  std::string elenco;
  std::string nuovo = completatab(digitato, l, elenco);
  std::u16string largo = utf16da8(nuovo);
  if (largo.size() >= quanti) {  // never: the field is far shorter
    nuovo = digitato;
    largo = utf16da8(nuovo);
  }
  // The echo takes two cells a unit at most (a wide character, a control
  // shown as ^X), the Tab up to 8.
  const ConsoleDiRighe& c = *l.console;
  c.cancella(l.inizio, 2 * letti + 8);
  if (!elenco.empty()) {
    std::string sotto = nuovo + "\n" + elenco + l.riga->prompt;
    c.scrivi(sotto.data(), sotto.size());
    std::size_t larghezza;
    l.inizio = dovecursore(c, l.inizio, larghezza);
  }
  c.scrivi(nuovo.data(), nuovo.size());
  std::copy(largo.begin(), largo.end(), dove);
  return largo.size();
}

}  // namespace

Letti::Tipo leggirigacompletata(const ConsoleDiRighe& c, const RigaFile& r, char16_t* dove,
                                std::size_t quanti, std::size_t& letti) {
  LineaFile l;
  l.console = &c;
  l.riga = &r;
  std::size_t larghezza;
  l.inizio = dovecursore(c, CellaConsole{}, larghezza);
  std::size_t iniziali = 0;
  for (;;) {
    letti = 0;
    Letti::Tipo t = c.leggi(dove, quanti, iniziali, letti);
    if (t != Letti::kByte || letti == 0 || dove[letti - 1] == u'\n' ||
        std::find(dove, dove + letti, kTabConsole) == dove + letti)
      return t;
    iniziali = dopotab(dove, letti, quanti, l);
  }
}
