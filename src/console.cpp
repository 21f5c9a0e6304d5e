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

std::string uscita;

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

/// Length of the character key at `p` (a byte, or a whole UTF-8 form), or 0
/// when the `n` bytes there end inside it.
std::size_t misuracarattere(const unsigned char* p, std::size_t n) {
  std::size_t seguito = 0;
  if (p[0] >= 0xC2 && p[0] <= 0xDF) seguito = 1;
  else if (p[0] >= 0xE0 && p[0] <= 0xEF) seguito = 2;
  else if (p[0] >= 0xF0 && p[0] <= 0xF4) seguito = 3;
  for (std::size_t j = 1; j <= seguito; ++j) {
    if (j == n) return 0;
    if (p[j] < 0x80 || p[j] > 0xBF) return j;
  }
  return seguito + 1;
}

/// Length of the control sequence whose parameters start at `p`, after
/// ESC "[", or 0 when the `n` bytes there end inside it.
std::size_t misuracsi(const unsigned char* p, std::size_t n) {
  if (n == 0) return 0;
  if (p[0] == '[') return n < 2 ? 0 : 2;  // the Linux console's F1-F5
  for (std::size_t j = 0; j < n; ++j) {
    unsigned char c = p[j];
    if (c >= 0x20 && c <= 0x3F && c != '$') continue;
    if ((c >= 0x40 && c <= 0x7E) || c == '$') return j + 1;
    return j;  // does not fit: it starts the next key
  }
  return 0;
}

/// Length of the key whose bytes start at `p`, or 0 when the `n` bytes there
/// end inside it.  Every ESC but the last of a run prefixes a whole key
/// (Alt+key), so the run is measured from its last ESC.
std::size_t misuratasto(const unsigned char* p, std::size_t n) {
  std::size_t e = 0;
  while (e < n && p[e] == kEsc) ++e;
  if (e == 0) return misuracarattere(p, n);
  if (e == n) return 0;
  const unsigned char* dopo = p + e;
  std::size_t resto = n - e;
  std::size_t k;
  if (dopo[0] == '[') {
    k = misuracsi(dopo + 1, resto - 1);
    return k == 0 ? 0 : e + 1 + k;
  }
  if (dopo[0] == 'O') return resto < 2 ? 0 : e + 2;
  k = misuracarattere(dopo, resto);
  return k == 0 ? 0 : e + k;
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
    if (k == 0) {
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

}  // namespace

void avviaconsole() {
  uscita.clear();
  inpos = inlen = 0;
  finito = false;
  avviapiattaforma();
}

void scrivi(const char* testo) { uscita += testo; }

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
  std::size_t n = 0;
  bool letto = false;  // at least one byte of the line came
  bool cr = false;     // a "\r" waits to see whether the line ends after it
  bool nul = false;    // a NUL byte ended the text
  while (disponibile()) {
    char c = ingresso[inpos++];
    letto = true;
    if (c == '\n') break;
    if (cr && !nul && n < capacita) campo[n++] = '\r';
    cr = (c == '\r');
    if (c == '\0') nul = true;
    if (!cr && !nul && n < capacita) campo[n++] = c;
  }
  if (!letto) throw FineIngresso();
  campo[n] = '\0';
}
