// The console operations: one output buffer, its screen column and what it
// put on the screen since the last clear; one input buffer and the end of
// input; and the reading of keys and lines from it through the key grammar
// and the line editor.

#include "console.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console-platform.h"
#include "riga.h"
#include "tasti.h"
#include "utf8.h"

namespace {

const char kPromptPausa[] = "Premere un tasto per continuare . . . ";
const char kPulisciSchermo[] = "\x1b[H\x1b[2J\x1b[3J";
/// How long the bytes of one key may lie apart, and how long after a CR an
/// LF may come that belongs to it.
const int kAttesaTastoMs = 50;
/// Output past this size is sent out at the next read, even when the input
/// is already there, so that a long piped session holds flat memory.
const std::size_t kMaxUscita = 64 * 1024;

/// What the screen remembers for drawing it again, at most.
const std::size_t kMaxStoria = 64 * 1024;

Piattaforma piattaforma;
bool utf8 = false;  // the terminal's characters are UTF-8 forms

std::string uscita;
/// The screen column where the next output byte lands, for erasing echo.
std::size_t colonna = 0;
/// When standard output is a terminal: what was written to it since the
/// last clear-screen, up to the start of the read in progress (the echo of
/// the line being read is not in it until the line ends).
std::string storia;
/// The echo bound for the terminal itself, when standard output is not it.
std::string ecoaparte;
/// The line being edited, drawn again with the screen after a stop.
Riga* rigaincorso = nullptr;

char ingresso[64 * 1024];
std::size_t inpos = 0;   // next byte to take
std::size_t inlen = 0;   // end of the bytes read
bool finito = false;     // a read of standard input met its end
/// Keys still owed by the repeat count of the last key the platform read.
unsigned tastidovuti = 0;
unsigned char tastoripetuto = 0;
/// A CR ended a line or was a key with nothing behind it yet: an LF within
/// kAttesaTastoMs of it belongs to it.
bool crinattesa = false;
std::chrono::steady_clock::time_point istantecr;

void ridisegna();
void ripetiprompt();

/// Reads more of standard input behind what the buffer holds, sending out
/// the output first unless the bytes are known to be there (not `attende`).
/// Returns false when nothing came (end of input, or no room left).
bool riempi(bool attende = true) {
  if (finito) return false;
  if (inpos > 0) {
    std::memmove(ingresso, ingresso + inpos, inlen - inpos);
    inlen -= inpos;
    inpos = 0;
  }
  if (inlen == sizeof ingresso) return false;
  for (;;) {
    if (attende) svuotauscita();
    Letti l = leggiingresso(ingresso + inlen, sizeof ingresso - inlen);
    if (l.tipo == Letti::kByte) {
      inlen += l.n;
      return true;
    }
    if (l.tipo == Letti::kFine) {
      finito = true;
      return false;
    }
    if (l.tipo == Letti::kRipresa) ridisegna();
    else ripetiprompt();
    attende = true;
  }
}

bool disponibile() { return inpos < inlen || riempi(); }

/// Takes everything left as read: the input has ended.
void finisci() {
  inpos = inlen;
  finito = true;
}

/// Before any read: once the input has ended, nothing more is read.
void primadileggere() {
  if (finito && inpos == inlen) throw FineIngresso();
  if (uscita.size() >= kMaxUscita) svuotauscita();
}

void avanzacolonna(unsigned char c) {
  if (c == '\n' || c == '\r' || c == '\f') colonna = 0;
  else if (c == '\t') colonna = (colonna / 8 + 1) * 8;
  else if (c == '\b') colonna -= colonna > 0;
  else if (c >= 0x20 && c != 0x7F && !continuazione(c)) ++colonna;
}

/// Appends to the output without remembering it for a redraw.
void accoda(const char* dati, std::size_t n) {
  uscita.append(dati, n);
  for (std::size_t i = 0; i < n; ++i) avanzacolonna(static_cast<unsigned char>(dati[i]));
}

/// Where the text to draw again starts in storia: the last kMaxStoria bytes
/// from a line start, or nothing when they hold none.
std::size_t iniziostoria() {
  if (storia.size() <= kMaxStoria) return 0;
  std::size_t p = storia.find('\n', storia.size() - kMaxStoria - 1);
  return p == std::string::npos ? storia.size() : p + 1;
}

/// Remembers what reaches a terminal screen, for drawing it again.
void ricorda(const char* dati, std::size_t n) {
  if (!piattaforma.uscitaterminale) return;
  storia.append(dati, n);
  if (storia.size() > 2 * kMaxStoria) storia.erase(0, iniziostoria());
}

void aggiungiuscita(const char* dati, std::size_t n) {
  accoda(dati, n);
  ricorda(dati, n);
}

/// The echo of typed text: where the terminal's own echo would have gone.
void echeggia(const std::string& eco) {
  if (piattaforma.uscitaterminale) accoda(eco.data(), eco.size());
  else if (piattaforma.eco != nullptr) ecoaparte += eco;
}

/// Sends out the echo bound for the terminal itself.
void svuotaeco() {
  if (ecoaparte.empty()) return;
  piattaforma.eco(ecoaparte.data(), ecoaparte.size());
  ecoaparte.clear();
}

/// The current prompt line: what was written since the last line end or
/// clear-screen (nothing when standard output is not the terminal).
std::string rigacorrente() {
  std::size_t p = storia.rfind('\n');
  return storia.substr(p == std::string::npos ? 0 : p + 1);
}

/// After a stop, when standard output is the terminal: the screen as it
/// was, and the line being read with what it keeps.
void ridisegna() {
  if (!piattaforma.uscitaterminale) return;
  std::size_t da = iniziostoria();
  accoda(kPulisciSchermo, sizeof kPulisciSchermo - 1);
  accoda(storia.data() + da, storia.size() - da);
  if (rigaincorso == nullptr) return;
  std::string eco;
  riecheggia(*rigaincorso, eco);
  accoda(eco.data(), eco.size());
}

/// A console line read lost its text to a Ctrl+C that is ignored: the
/// prompt once more, under the one the typed text went with.
void ripetiprompt() {
  if (!piattaforma.uscitaterminale) return;
  std::string prompt = "\n" + rigacorrente();
  aggiungiuscita(prompt.data(), prompt.size());
}

/// A CR was taken as Enter or as a key: an LF right behind it belongs to
/// it.  What is behind it is there now, or is looked for at the next read.
void dopocr() {
  crinattesa = false;
  if (inpos == inlen && attendiingresso(0)) riempi(false);
  if (inpos == inlen) {
    crinattesa = true;
    istantecr = std::chrono::steady_clock::now();
  } else if (ingresso[inpos] == '\n') {
    ++inpos;
  }
}

/// At the start of a read at the terminal: drops the LF of a CR LF whose
/// LF comes within kAttesaTastoMs of the CR.
void saltalf() {
  if (!crinattesa) return;
  crinattesa = false;
  auto passati = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - istantecr).count();
  if (passati >= kAttesaTastoMs) return;
  svuotauscita();
  if (attendiingresso(static_cast<int>(kAttesaTastoMs - passati)) && riempi(false) &&
      ingresso[inpos] == '\n')
    ++inpos;
}

// ---- keys ----

/// Decodes one key from the input buffer; returns its first byte, or -1 at
/// the end of input.
int decodificatasto() {
  saltalf();
  if (!disponibile()) return -1;
  const int fine = piattaforma.caratteri.fine;
  if (static_cast<unsigned char>(ingresso[inpos]) == fine) {
    finisci();
    return -1;
  }
  for (;;) {
    const unsigned char* p = reinterpret_cast<unsigned char*>(ingresso) + inpos;
    std::size_t n = inlen - inpos;
    std::size_t k = misuratasto(p, n, fine);
    if (k == kTastoManca) {
      if (attendiingresso(kAttesaTastoMs) && riempi()) continue;
      k = n;  // nothing more came in time: the key is what was taken
    }
    inpos += k;
    unsigned char primo = p[0];
    if (primo == '\r') dopocr();
    return primo;
  }
}

/// One key read by the platform itself, or owed by the last one's repeat
/// count; -1 at the end of input.
int tastonativo() {
  if (tastidovuti > 0) {
    --tastidovuti;
    return tastoripetuto;
  }
  svuotauscita();
  Tasto t = piattaforma.leggitasto();
  if (t.tipo != Tasto::kTasto) {
    finito = true;
    return -1;
  }
  tastoripetuto = t.primo;
  tastidovuti = t.volte > 1 ? t.volte - 1 : 0;
  return t.primo;
}

// ---- lines ----

/// Reads a line from the buffer as it comes: piped, or edited by a Windows
/// console, whose echo the screen then holds.  In a console the
/// end-of-input byte ends the input first in a line and is dropped anywhere
/// else.
void leggirigadiretta(Campo& f, bool console) {
  bool letto = false;  // at least one byte of the line came
  const int fine = piattaforma.caratteri.fine;
  while (disponibile()) {
    char c = ingresso[inpos++];
    if (console && static_cast<unsigned char>(c) == fine) {
      if (letto) continue;
      finisci();
      break;
    }
    letto = true;
    if (c == '\n') break;
    if (console && c != '\r') ricorda(&c, 1);
    aggiungibyte(f, c);
  }
  if (!letto) throw FineIngresso();
  if (console) ricorda("\n", 1);
}

/// Feeds the line editor from the buffer until Enter, echoing as it goes.
/// Returns false at the end of input, whatever was typed: only Enter ends a
/// line.  `invio` is the byte that ended it.
bool leggifinoallinvio(Riga& r, unsigned char& invio) {
  std::string eco;
  for (;;) {
    if (!disponibile()) return false;
    invio = static_cast<unsigned char>(ingresso[inpos++]);
    eco.clear();
    EsitoRiga e = modificariga(r, invio, piattaforma.caratteri, eco);
    if (e == EsitoRiga::kRistampa) {
      eco = "\n" + rigacorrente();
      riecheggia(r, eco);
    }
    echeggia(eco);
    if (e == EsitoRiga::kFineRiga) return true;
    if (e == EsitoRiga::kFineIngresso) {
      finisci();
      return false;
    }
  }
}

/// Reads a line typed at a terminal, through Velmora's own line editor.
void leggirigaeditata(Campo& f) {
  static Riga r;
  saltalf();
  iniziariga(r, piattaforma.uscitaterminale ? colonna : 0, utf8);
  rigaincorso = &r;
  unsigned char invio = 0;
  bool letta = leggifinoallinvio(r, invio);
  rigaincorso = nullptr;
  if (!letta) throw FineIngresso();
  std::string eco;
  riecheggia(r, eco);
  eco += '\n';
  ricorda(eco.data(), eco.size());
  if (invio == '\r') dopocr();
  for (std::size_t i = 0; i < r.n; ++i) aggiungitesto(f, static_cast<char>(r.byte[i]));
}

}  // namespace

void avviaconsole() {
  uscita.clear();
  storia.clear();
  ecoaparte.clear();
  colonna = 0;
  inpos = inlen = 0;
  finito = false;
  tastidovuti = 0;
  crinattesa = false;
  rigaincorso = nullptr;
  piattaforma = avviapiattaforma();
  utf8 = caratteriutf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"),
                       piattaforma.iutf8);
}

void scrivi(const char* testo) { aggiungiuscita(testo, std::strlen(testo)); }

void scriviesterno(const char* testo) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(testo);
  std::size_t resto = std::strlen(testo);
  while (resto > 0) {
    bool mostrabile;
    std::size_t n = pezzoesterno(p, resto, mostrabile);
    if (mostrabile) aggiungiuscita(reinterpret_cast<const char*>(p), n);
    else aggiungiuscita("?", 1);
    p += n;
    resto -= n;
  }
}

void svuotauscita() {
  svuotaeco();
  if (uscita.empty()) return;
  scriviuscita(uscita.data(), uscita.size());
  uscita.clear();
}

void svuotaaterminale() {
  if (piattaforma.uscitaterminale) svuotauscita();
  else svuotaeco();
}

void pulisci() {
  if (!piattaforma.uscitaterminale) {
    scrivi("\f");
  } else if (piattaforma.pulisci != nullptr) {
    svuotauscita();
    piattaforma.pulisci();
  } else {
    scrivi(kPulisciSchermo);
  }
  colonna = 0;
  storia.clear();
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

char leggitasto() {
  primadileggere();
  int c;
  if (piattaforma.leggitasto != nullptr) {
    c = tastonativo();
  } else if (piattaforma.ingressoterminale) {
    c = decodificatasto();
  } else {
    c = disponibile() ? static_cast<unsigned char>(ingresso[inpos++]) : -1;
  }
  if (c < 0) throw FineIngresso();
  return static_cast<char>(std::tolower(c));
}

void leggiriga(char* campo, std::size_t capacita) {
  primadileggere();
  Campo f{campo, capacita};
  tastidovuti = 0;  // keys owed by a repeat count do not go into a line
  if (!piattaforma.ingressoterminale) leggirigadiretta(f, false);
  else if (piattaforma.righeacaratteri) leggirigadiretta(f, true);
  else leggirigaeditata(f);
  chiudicampo(f, piattaforma.righeacaratteri);
}
