// The console operations: one output buffer, one input buffer, and the
// decoding of keys and lines from the input bytes.

#include "console.h"

#include <cctype>
#include <cstring>
#include <string>

#include "console-platform.h"

namespace {

const char kPromptPausa[] = "Premere un tasto per continuare . . . ";
const unsigned char kEsc = 0x1B;
const unsigned char kCtrlD = 0x04;
/// How long the bytes of one key may lie apart.
const int kAttesaTastoMs = 50;
/// Output past this size is sent out at the next read, even when the input
/// is already there, so that a long piped session holds flat memory.
const std::size_t kMaxUscita = 64 * 1024;
/// The longest line that Velmora edits itself, as a terminal's own line
/// discipline allows; bytes past it are dropped.
const std::size_t kMaxRigaGrezza = 4095;
/// A key length meaning that the key goes on past the bytes there.
const std::size_t kManca = static_cast<std::size_t>(-1);

std::string uscita;
/// The screen column where the next output byte lands, for erasing echo.
std::size_t colonna = 0;

char ingresso[64 * 1024];
std::size_t inpos = 0;   // next byte to take
std::size_t inlen = 0;   // end of the bytes read
bool finito = false;     // a read of standard input met its end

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

/// Before any read: once the input has ended, nothing more is read.
void primadileggere() {
  if (finito && inpos == inlen) throw FineIngresso();
  if (uscita.size() >= kMaxUscita) svuotauscita();
}

void avanzacolonna(unsigned char c) {
  if (c == '\n' || c == '\r' || c == '\f') colonna = 0;
  else if (c == '\t') colonna = (colonna / 8 + 1) * 8;
  else if (c == '\b') colonna -= colonna > 0;
  else if (c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xC0)) ++colonna;
}

void aggiungiuscita(const char* dati, std::size_t n) {
  uscita.append(dati, n);
  for (std::size_t i = 0; i < n; ++i) avanzacolonna(static_cast<unsigned char>(dati[i]));
}

/// Length of the well-formed UTF-8 character at `p`, 0 when there is none.
std::size_t lunghezzautf8(const unsigned char* p) {
  unsigned char c = p[0];
  std::size_t n;
  unsigned char min = 0x80, max = 0xBF;  // range of the second byte
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3;
  else if (c >= 0xF0 && c <= 0xF4) n = 4;
  else return 0;
  if (c == 0xE0) min = 0xA0;
  if (c == 0xED) max = 0x9F;
  if (c == 0xF0) min = 0x90;
  if (c == 0xF4) max = 0x8F;
  if (p[1] < min || p[1] > max) return 0;
  for (std::size_t i = 2; i < n; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return n;
}

/// How many bytes the UTF-8 form led by `c` has beyond it.
std::size_t seguitiutf8(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 1;
  if (c >= 0xE0 && c <= 0xEF) return 2;
  if (c >= 0xF0 && c <= 0xF4) return 3;
  return 0;
}

bool continuazione(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

/// A byte that may stand alone in the one-byte places of a key sequence.
bool stampabile(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// ---- keys ----

/// Length of the character key at `p` (a byte, or a whole UTF-8 form), or
/// kManca when the `n` bytes there end inside it.
std::size_t misuracarattere(const unsigned char* p, std::size_t n) {
  std::size_t seguito = seguitiutf8(p[0]);
  for (std::size_t j = 1; j <= seguito; ++j) {
    if (j == n) return kManca;
    if (!continuazione(p[j])) return j;  // it starts the next key
  }
  return seguito + 1;
}

/// Length of what follows ESC "[" in one key, from `p`: 0 when its first
/// byte cannot continue the sequence, kManca when the `n` bytes there end
/// inside it.
std::size_t misuracsi(const unsigned char* p, std::size_t n) {
  if (n == 0) return kManca;
  if (p[0] == '[') {  // the Linux console's F1-F5
    if (n < 2) return kManca;
    return stampabile(p[1]) ? 2 : 1;
  }
  for (std::size_t j = 0; j < n; ++j) {
    unsigned char c = p[j];
    if (c >= 0x20 && c <= 0x3F && c != '$') continue;
    if ((c >= 0x40 && c <= 0x7E) || c == '$') return j + 1;
    return j;  // does not fit: it starts the next key
  }
  return kManca;
}

/// Length of the key whose bytes start at `p`, or kManca when the `n` bytes
/// there end inside it.  Every ESC but the last of a run prefixes a whole
/// key (Alt+key), so the run is measured from its last ESC.
std::size_t misuratasto(const unsigned char* p, std::size_t n) {
  std::size_t e = 0;
  while (e < n && p[e] == kEsc) ++e;
  if (e == 0) return misuracarattere(p, n);
  if (e == n) return kManca;
  const unsigned char* dopo = p + e;
  std::size_t resto = n - e;
  std::size_t k;
  if (dopo[0] == kCtrlD) return e;  // the end of input is no key to prefix
  if (dopo[0] == '[') {
    k = misuracsi(dopo + 1, resto - 1);
    return k == kManca ? kManca : e + 1 + k;
  }
  if (dopo[0] == 'O') {
    if (resto < 2) return kManca;
    return e + (stampabile(dopo[1]) ? 2 : 1);
  }
  k = misuracarattere(dopo, resto);
  return k == kManca ? kManca : e + k;
}

/// Decodes one key from the input buffer; returns its first byte, or -1 at
/// the end of input.
int decodificatasto() {
  if (!disponibile()) return -1;
  if (static_cast<unsigned char>(ingresso[inpos]) == kCtrlD) {
    inpos = inlen;
    finito = true;
    return -1;
  }
  for (;;) {
    const unsigned char* p = reinterpret_cast<unsigned char*>(ingresso) + inpos;
    std::size_t n = inlen - inpos;
    std::size_t k = misuratasto(p, n);
    if (k == kManca) {
      if (attendiingresso(kAttesaTastoMs) && riempi()) continue;
      k = n;  // nothing more came in time: the key is what was taken
    }
    inpos += k;
    return p[0];
  }
}

char minuscola(int c) {
  return static_cast<char>(std::tolower(c));
}

/// One key from a terminal, read in key mode for this key only.
int tastoterminale() {
  int nativo = tastonativo();
  if (nativo == -2) finito = true;
  if (nativo != -1) return nativo < 0 ? -1 : nativo;
  entramodotasto();
  int c = decodificatasto();
  escimodotasto();
  return c;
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
  std::size_t j = f.n;  // back over the continuation bytes at the end
  while (j > 0 && f.n - j < 3 && continuazione(t[j - 1])) --j;
  if (f.tagliato && righeacaratteri() && j > 0 && seguitiutf8(t[j - 1]) > f.n - j) f.n = j - 1;
  f.testo[f.n] = '\0';
}

/// Reads a line from the buffer as it comes: piped, or typed in the
/// terminal's own line mode.  In a terminal the end-of-input byte ends the
/// input first in a line and is dropped anywhere else.
void leggirigadiretta(Campo& f, bool terminale) {
  bool letto = false;  // at least one byte of the line came
  const char fine = static_cast<char>(bytefineriga());
  while (disponibile()) {
    char c = ingresso[inpos++];
    if (terminale && c == fine) {
      if (letto) continue;
      inpos = inlen;
      finito = true;
      break;
    }
    letto = true;
    if (c == '\n') break;
    aggiungibyte(f, c);
  }
  if (!letto) throw FineIngresso();
}

/// A line that Velmora edits itself: its bytes, and the screen columns that
/// the echo of each took.
struct RigaGrezza {
  unsigned char byte[kMaxRigaGrezza];
  unsigned char colonne[kMaxRigaGrezza];
  std::size_t n = 0;
  bool eco = false;
};

void cancellacolonne(std::size_t quante) {
  for (std::size_t i = 0; i < quante; ++i) aggiungiuscita("\b \b", 3);
}

/// Removes the last byte of `r`, or its last character when that is a
/// whole or begun UTF-8 form, and erases its echo.
void cancellaultimo(RigaGrezza& r) {
  if (r.n == 0) return;
  std::size_t inizio = r.n - 1;
  std::size_t j = inizio;  // back over continuation bytes to their lead
  while (j > 0 && inizio - j < 3 && continuazione(r.byte[j])) --j;
  if (j < inizio && seguitiutf8(r.byte[j]) >= inizio - j) inizio = j;
  std::size_t quante = 0;
  for (std::size_t i = inizio; i < r.n; ++i) quante += r.colonne[i];
  r.n = inizio;
  if (r.eco) cancellacolonne(quante);
}

/// How many columns the echo of `c` takes; 0 for the bytes not echoed.
std::size_t echeggia(const RigaGrezza& r, unsigned char c) {
  bool segue = r.n > 0 && continuazione(c) &&
               (continuazione(r.byte[r.n - 1]) || seguitiutf8(r.byte[r.n - 1]) > 0);
  if (c < 0x20 && c != '\t') return 0;
  if (c == 0x7F) return 0;
  if (!r.eco) return segue ? 0 : 1;
  std::size_t prima = colonna;
  char b = static_cast<char>(c);
  aggiungiuscita(&b, 1);
  if (c == '\t') return colonna - prima;
  return segue ? 0 : 1;
}

void tienigrezzo(RigaGrezza& r, unsigned char c) {
  if (r.n == kMaxRigaGrezza) return;
  r.colonne[r.n] = static_cast<unsigned char>(echeggia(r, c));
  r.byte[r.n++] = c;
}

/// Reads, in key mode, a line that was typed ahead: echoes it and applies
/// the terminal's erase and kill characters as its own line mode would.
/// Returns false at the end of input.
bool leggirigagrezza(RigaGrezza& r, int cancella, int cancellariga) {
  r.eco = uscitaterminale();
  const unsigned char fine = bytefineriga();
  for (;;) {
    if (!disponibile()) return r.n > 0;
    unsigned char c = static_cast<unsigned char>(ingresso[inpos++]);
    if (c == '\n') {
      if (r.eco) aggiungiuscita("\n", 1);
      return true;
    }
    if (c == fine) {
      if (r.n > 0) continue;
      inpos = inlen;
      finito = true;
      return false;
    }
    if (c == cancella) cancellaultimo(r);
    else if (c == cancellariga) while (r.n > 0) cancellaultimo(r);
    else tienigrezzo(r, c);
  }
}

void leggirigaeditata(Campo& f, int cancella, int cancellariga) {
  static RigaGrezza r;
  r.n = 0;
  entramodotasto();
  bool letta = leggirigagrezza(r, cancella, cancellariga);
  escimodotasto();
  if (!letta) throw FineIngresso();
  for (std::size_t i = 0; i < r.n; ++i) aggiungibyte(f, static_cast<char>(r.byte[i]));
}

void leggirigaterminale(Campo& f) {
  int cancella, cancellariga;
  if (caratterimodifica(cancella, cancellariga) && (inpos < inlen || attendiingresso(0))) {
    leggirigaeditata(f, cancella, cancellariga);
    return;
  }
  entramodoriga();
  try {
    leggirigadiretta(f, true);
  } catch (...) {
    escimodoriga();
    throw;
  }
  escimodoriga();
}

}  // namespace

void avviaconsole() {
  uscita.clear();
  colonna = 0;
  inpos = inlen = 0;
  finito = false;
  avviapiattaforma();
}

void scrivi(const char* testo) { aggiungiuscita(testo, std::strlen(testo)); }

void scriviesterno(const char* testo) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(testo);
  while (*p != '\0') {
    std::size_t n = *p >= 0x20 && *p < 0x7F ? 1 : lunghezzautf8(p);
    bool c1 = n == 2 && p[0] == 0xC2 && p[1] < 0xA0;
    if (n == 0 || c1) {
      aggiungiuscita("?", 1);
      p += n == 0 ? 1 : n;
      continue;
    }
    aggiungiuscita(reinterpret_cast<const char*>(p), n);
    p += n;
  }
}

void svuotauscita() {
  if (uscita.empty()) return;
  scriviuscita(uscita.data(), uscita.size());
  uscita.clear();
}

void pulisci() {
  if (!uscitaterminale()) {
    scrivi("\f");
  } else if (!pulisciconsolenativa()) {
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
  if (ingressoterminale()) {
    c = tastoterminale();
  } else {
    c = disponibile() ? static_cast<unsigned char>(ingresso[inpos++]) : -1;
  }
  if (c < 0) throw FineIngresso();
  return minuscola(c);
}

void leggiriga(char* campo, std::size_t capacita) {
  primadileggere();
  Campo f{campo, capacita};
  if (ingressoterminale()) leggirigaterminale(f);
  else leggirigadiretta(f, false);
  chiudicampo(f);
}
