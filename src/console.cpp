// The console operations: one output buffer and its screen column, one
// input buffer and the end of input, and the reading of keys and lines from
// it through the key grammar and the line editor.

#include "console.h"

#include <cctype>
#include <cstring>
#include <string>

#include "console-platform.h"
#include "riga.h"
#include "tasti.h"
#include "utf8.h"

namespace {

const char kPromptPausa[] = "Premere un tasto per continuare . . . ";
/// How long the bytes of one key may lie apart.
const int kAttesaTastoMs = 50;
/// Output past this size is sent out at the next read, even when the input
/// is already there, so that a long piped session holds flat memory.
const std::size_t kMaxUscita = 64 * 1024;

Piattaforma piattaforma;

std::string uscita;
/// The screen column where the next output byte lands, for erasing echo.
std::size_t colonna = 0;

char ingresso[64 * 1024];
std::size_t inpos = 0;   // next byte to take
std::size_t inlen = 0;   // end of the bytes read
bool finito = false;     // a read of standard input met its end
/// Keys still owed by the repeat count of the last key the platform read.
unsigned tastidovuti = 0;
unsigned char tastoripetuto = 0;

/// Reads more of standard input behind what the buffer holds.  Returns false
/// when nothing came (end of input, or no room left).
bool riempi() {
  if (finito) return false;
  if (inpos > 0) {
    std::memmove(ingresso, ingresso + inpos, inlen - inpos);
    inlen -= inpos;
    inpos = 0;
  }
  if (inlen == sizeof ingresso) return false;
  svuotauscita();
  std::size_t n = leggiingresso(ingresso + inlen, sizeof ingresso - inlen);
  if (n == 0) {
    finito = true;
    return false;
  }
  inlen += n;
  return true;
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

void aggiungiuscita(const char* dati, std::size_t n) {
  uscita.append(dati, n);
  for (std::size_t i = 0; i < n; ++i) avanzacolonna(static_cast<unsigned char>(dati[i]));
}

/// Holds the terminal in `modo` for as long as it lives, then puts it back
/// as found, however the read it serves ends.
struct InModo {
  explicit InModo(Modo modo) { modoterminale(modo); }
  ~InModo() { modoterminale(Modo::kTrovato); }
  InModo(const InModo&) = delete;
  InModo& operator=(const InModo&) = delete;
};

// ---- keys ----

/// Decodes one key from the input buffer; returns its first byte, or -1 at
/// the end of input.
int decodificatasto() {
  if (!disponibile()) return -1;
  if (static_cast<unsigned char>(ingresso[inpos]) == piattaforma.fineriga) {
    finisci();
    return -1;
  }
  for (;;) {
    const unsigned char* p = reinterpret_cast<unsigned char*>(ingresso) + inpos;
    std::size_t n = inlen - inpos;
    std::size_t k = misuratasto(p, n, piattaforma.fineriga);
    if (k == kTastoManca) {
      if (attendiingresso(kAttesaTastoMs) && riempi()) continue;
      k = n;  // nothing more came in time: the key is what was taken
    }
    inpos += k;
    return p[0];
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

/// One key from a terminal, read in key mode for this key only.
int tastoterminale() {
  if (piattaforma.leggitasto != nullptr) return tastonativo();
  InModo tasto(Modo::kTasto);
  return decodificatasto();
}

// ---- lines ----

/// A line being stored into a caller's field: a "\r" before the line end is
/// dropped, a NUL ends the text, and at most `capacita` bytes are kept.
struct Campo {
  char* testo;
  std::size_t capacita;
  std::size_t n = 0;
  bool cr = false;       // a "\r" waits to see whether the line ends after it
  bool nul = false;      // a NUL byte ended the text
  bool tagliato = false; // bytes were dropped for the capacity
};

void tieni(Campo& f, char c) {
  if (f.n < f.capacita) f.testo[f.n++] = c;
  else f.tagliato = true;
}

void aggiungibyte(Campo& f, char c) {
  if (f.cr && !f.nul) tieni(f, '\r');
  f.cr = (c == '\r');
  if (c == '\0') f.nul = true;
  if (!f.cr && !f.nul) tieni(f, c);
}

/// Ends the field; where lines arrive as characters, a character that the
/// capacity cut in two is dropped whole.
void chiudicampo(Campo& f) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(f.testo);
  if (f.tagliato && piattaforma.righeacaratteri && troncatoutf8(t, f.n))
    f.n = inizioultimo(t, f.n);
  f.testo[f.n] = '\0';
}

/// Reads a line from the buffer as it comes: piped, or typed in the
/// terminal's own line mode.  In a terminal the end-of-input byte ends the
/// input first in a line and is dropped anywhere else.
void leggirigadiretta(Campo& f, bool terminale) {
  bool letto = false;  // at least one byte of the line came
  const char fine = static_cast<char>(piattaforma.fineriga);
  while (disponibile()) {
    char c = ingresso[inpos++];
    if (terminale && c == fine) {
      if (letto) continue;
      finisci();
      break;
    }
    letto = true;
    if (c == '\n') break;
    aggiungibyte(f, c);
  }
  if (!letto) throw FineIngresso();
}

/// Reads, in key mode, a line that was typed ahead, through the line
/// editor.  Returns false at the end of input.
bool leggirigagrezza(Riga& r) {
  CaratteriRiga m;
  m.cancella = piattaforma.cancella;
  m.cancellariga = piattaforma.cancellariga;
  m.fine = piattaforma.fineriga;
  const bool eco = piattaforma.uscitaterminale;
  iniziariga(r, colonna);
  std::string echi;
  for (;;) {
    if (!disponibile()) return r.n > 0;
    echi.clear();
    EsitoRiga e = modificariga(r, static_cast<unsigned char>(ingresso[inpos++]), m, echi);
    if (eco) aggiungiuscita(echi.data(), echi.size());
    if (e == EsitoRiga::kFineRiga) return true;
    if (e == EsitoRiga::kFineIngresso) {
      finisci();
      return false;
    }
  }
}

void leggirigaeditata(Campo& f) {
  static Riga r;
  bool letta;
  {
    InModo tasto(Modo::kTasto);
    letta = leggirigagrezza(r);
  }
  if (!letta) throw FineIngresso();
  for (std::size_t i = 0; i < r.n; ++i) aggiungibyte(f, static_cast<char>(r.byte[i]));
}

void leggirigaterminale(Campo& f) {
  // Keys still owed by a repeat count were typed before this line began:
  // they go with the key read they came from, not into the line.
  tastidovuti = 0;
  if (piattaforma.righeproprie && (inpos < inlen || attendiingresso(0))) {
    leggirigaeditata(f);
    return;
  }
  InModo riga(Modo::kRiga);
  leggirigadiretta(f, true);
}

}  // namespace

void avviaconsole() {
  uscita.clear();
  colonna = 0;
  inpos = inlen = 0;
  finito = false;
  tastidovuti = 0;
  piattaforma = avviapiattaforma();
}

void scrivi(const char* testo) { aggiungiuscita(testo, std::strlen(testo)); }

void scriviesterno(const char* testo) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(testo);
  std::size_t resto = std::strlen(testo);
  while (resto > 0) {
    std::size_t n = *p >= 0x20 && *p < 0x7F ? 1 : lunghezzautf8(p, resto);
    bool c1 = n == 2 && p[0] == 0xC2 && p[1] < 0xA0;
    if (n == 0 || c1) aggiungiuscita("?", 1);
    else aggiungiuscita(reinterpret_cast<const char*>(p), n);
    n += n == 0;
    p += n;
    resto -= n;
  }
}

void svuotauscita() {
  if (uscita.empty()) return;
  scriviuscita(uscita.data(), uscita.size());
  uscita.clear();
}

void pulisci() {
  if (!piattaforma.uscitaterminale) {
    scrivi("\f");
  } else if (piattaforma.pulisci != nullptr) {
    svuotauscita();
    piattaforma.pulisci();
  } else {
    scrivi("\x1b[H\x1b[2J\x1b[3J");
  }
  colonna = 0;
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
  if (piattaforma.ingressoterminale) {
    c = tastoterminale();
  } else {
    c = disponibile() ? static_cast<unsigned char>(ingresso[inpos++]) : -1;
  }
  if (c < 0) throw FineIngresso();
  return static_cast<char>(std::tolower(c));
}

void leggiriga(char* campo, std::size_t capacita) {
  primadileggere();
  Campo f{campo, capacita};
  if (piattaforma.ingressoterminale) leggirigaterminale(f);
  else leggirigadiretta(f, false);
  chiudicampo(f);
}
