// The input side of the console.  Its state is gathered in one place, so
// that starting afresh is one assignment; the bytes themselves sit in a
// buffer beside it.

#include "ingresso.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <string>

#include "completion.h"
#include "console.h"
#include "riga.h"
#include "schermo.h"
#include "tasti.h"
#include "utf8.h"

namespace {

/// How long the bytes of one key may lie apart, and how long after a CR the
/// LF may come that belongs to it.
const int kAttesaTastoMs = 50;
const unsigned char kEsc = 0x1B;
/// The markers a terminal puts around pasted text, once asked to.
const char kInizioIncolla[] = "\x1b[200~";
const char kFineIncolla[] = "\x1b[201~";

struct Ingresso {
  Piattaforma piattaforma;
  bool utf8 = false;          // the terminal's characters are UTF-8 forms
  std::size_t inpos = 0;      // next byte to take
  std::size_t inlen = 0;      // end of the bytes read
  bool finito = false;        // a read of standard input met its end
  /// Keys still owed by the repeat count of the last key the platform read.
  unsigned tastidovuti = 0;
  unsigned char tastoripetuto = 0;
  /// A CR ended a line or was a key with nothing behind it yet: an LF
  /// within kAttesaTastoMs of it belongs to it.
  bool crinattesa = false;
  std::chrono::steady_clock::time_point istantecr;
  bool incolla = false;       // between a paste's markers
  /// In a paste, after a line end or a key: the CR and LF that follow go
  /// with it.
  bool dopofine = false;
  bool inriga = false;        // the line editor has a line in hand
  /// The line is the name of an existing data file, of this many bytes at
  /// most: Tab completes it.
  std::size_t completa = 0;
  bool dopotab = false;       // the last key was a Tab that found candidates
};

Ingresso stato;
char ingresso[64 * 1024];
/// The line being edited, and how it stands on the screen.
Riga riga;
Vista vista;

void ridisegna();
void rimisura();
void ripetiprompt();

/// The time now, as the platform measures its waits.
std::chrono::steady_clock::time_point adesso() {
  if (stato.piattaforma.ora != nullptr) return stato.piattaforma.ora();
  return std::chrono::steady_clock::now();
}

/// One read of standard input into `dati` (room for `n` bytes): the
/// platform's own read of a file name's line where it completes names in
/// the lines it edits itself.
Letti leggi(char* dati, std::size_t n) {
  if (stato.completa == 0 || stato.piattaforma.leggirigafile == nullptr)
    return leggiingresso(dati, n);
  RigaFile r;
  r.capacita = stato.completa;
  r.prompt = rigacorrente();
  return stato.piattaforma.leggirigafile(dati, n, r);
}

/// Reads more of standard input behind what the buffer holds, sending out
/// the output first unless the bytes are known to be there (not `attende`).
/// Returns false when nothing came (end of input, or no room left).
bool riempi(bool attende = true) {
  if (stato.finito) return false;
  if (stato.inpos > 0) {
    std::memmove(ingresso, ingresso + stato.inpos, stato.inlen - stato.inpos);
    stato.inlen -= stato.inpos;
    stato.inpos = 0;
  }
  if (stato.inlen == sizeof ingresso) return false;
  for (;;) {
    if (attende) svuotauscita();
    Letti l = leggi(ingresso + stato.inlen, sizeof ingresso - stato.inlen);
    if (l.tipo == Letti::kByte) {
      stato.inlen += l.n;
      return true;
    }
    if (l.tipo == Letti::kFine) {
      stato.finito = true;
      return false;
    }
    if (l.tipo == Letti::kRipresa) ridisegna();
    else if (l.tipo == Letti::kMisura) rimisura();
    else ripetiprompt();
    attende = true;
  }
}

bool disponibile() { return stato.inpos < stato.inlen || riempi(); }

unsigned char prossimo() { return static_cast<unsigned char>(ingresso[stato.inpos]); }

/// Takes everything left as read: the input has ended.
void finisci() {
  stato.inpos = stato.inlen;
  stato.finito = true;
}

/// Before any read: once the input has ended, nothing more is read.
void primadileggere() {
  if (stato.finito && stato.inpos == stato.inlen) throw FineIngresso();
  svuotasegrande();
}

/// The terminal's size, where it tells it; the plain form takes none.
void dimensioni(std::size_t& righe, std::size_t& colonne) {
  righe = colonne = 0;
  if (stato.piattaforma.dimensioni != nullptr && !stato.piattaforma.semplice)
    stato.piattaforma.dimensioni(righe, colonne);
}

/// Draws the line in hand afresh after the screen was drawn again.
void ridisegnalinea() {
  std::size_t righe, colonne;
  dimensioni(righe, colonne);
  std::string eco;
  ridisegnariga(riga, vista, rigacorrente(), colonne, righe, eco);
  echeggia(eco);
}

/// After a stop, when standard output is the terminal: the screen as it
/// was, and the line being read with what it keeps.
void ridisegna() {
  if (ridisegnaschermo() && stato.inriga) ridisegnalinea();
}

/// The terminal's size changed, at any wait in the foreground (a line, a
/// key): the screen and the line in hand are laid out at the new width, so
/// that a terminal that does not reflow keeps no row cut at the old one.
/// The plain form wraps nothing, and redraws nothing.
void rimisura() {
  if (!stato.piattaforma.semplice) ridisegna();
}

/// A console line read lost its text to a Ctrl+C that is ignored: the
/// prompt once more, under the one the typed text went with.
void ripetiprompt() {
  if (!ecoinuscita()) return;
  std::string prompt = "\n" + rigacorrente();
  aggiungiuscita(prompt.data(), prompt.size());
}

/// A CR was taken as Enter or as a key outside a paste: an LF right behind
/// it belongs to it (a CR is an Enter of its own: a script answers an empty
/// field with one).  What is behind it is there now, or is looked for at
/// the next read.
void dopocr() {
  stato.crinattesa = false;
  if (stato.inpos == stato.inlen && attendiingresso(0)) riempi(false);
  if (stato.inpos == stato.inlen) {
    stato.crinattesa = true;
    stato.istantecr = adesso();
  } else if (prossimo() == '\n') {
    ++stato.inpos;
  }
}

/// At the start of a read at the terminal: drops the LF that comes within
/// kAttesaTastoMs of a CR that ended a line or was a key.
void saltadopocr() {
  if (!stato.crinattesa) return;
  stato.crinattesa = false;
  auto passati = std::chrono::duration_cast<std::chrono::milliseconds>(
                     adesso() - stato.istantecr).count();
  if (passati >= kAttesaTastoMs) return;
  svuotauscita();
  if (attendiingresso(static_cast<int>(kAttesaTastoMs - passati)) && riempi(false) &&
      prossimo() == '\n')
    ++stato.inpos;
}

/// A CR or LF was a line end or a key: inside a paste the CR and LF after it
/// go with it, outside one the rule of a CR.
void dopofineriga(unsigned char c) {
  if (stato.incolla) stato.dopofine = true;
  else if (c == '\r') dopocr();
}

/// True when the byte `c` is to be dropped: in a paste, a CR or LF in the
/// run of line ends after a line end.
bool saltafineincollata(unsigned char c) {
  if (stato.incolla && stato.dopofine && (c == '\r' || c == '\n')) return true;
  stato.dopofine = false;
  return false;
}

/// The length of the key at the buffer's next byte, waiting for the rest of
/// it: up to kAttesaTastoMs a byte, or as long as it takes inside a paste.
std::size_t misurachiave() {
  for (;;) {
    std::size_t n = stato.inlen - stato.inpos;
    std::size_t k = misuratasto(reinterpret_cast<unsigned char*>(ingresso) + stato.inpos, n,
                                stato.piattaforma.caratteri.fine);
    if (k != kTastoManca) return k;
    if (!attendiingresso(stato.incolla ? -1 : kAttesaTastoMs) || !riempi()) return n;
  }
}

/// A paste's marker at the buffer's next `k` bytes: taken, it is no key.
bool marcatore(std::size_t k) {
  const char* p = ingresso + stato.inpos;
  bool inizio = k == sizeof kInizioIncolla - 1 && std::memcmp(p, kInizioIncolla, k) == 0;
  bool fine = k == sizeof kFineIncolla - 1 && std::memcmp(p, kFineIncolla, k) == 0;
  if (!inizio && !fine) return false;
  stato.incolla = inizio;
  stato.dopofine = false;
  stato.inpos += k;
  return true;
}

// ---- keys ----

/// Decodes one key from the input buffer; returns its first byte, or -1 at
/// the end of input.
int decodificatasto() {
  saltadopocr();
  for (;;) {
    if (!disponibile()) return -1;
    unsigned char c = prossimo();
    if (saltafineincollata(c)) {
      ++stato.inpos;
      continue;
    }
    if (c == stato.piattaforma.caratteri.fine) {
      finisci();
      return -1;
    }
    std::size_t k = misurachiave();
    if (marcatore(k)) continue;
    c = prossimo();
    stato.inpos += k;
    // A pasted answer stands on a line of its own: its line end is no line.
    if (stato.incolla) stato.dopofine = true;
    else if (c == '\r') dopocr();
    return c;
  }
}

/// One key read by the platform itself, or owed by the last one's repeat
/// count; -1 at the end of input.
int tastonativo() {
  if (stato.tastidovuti > 0) {
    --stato.tastidovuti;
    return stato.tastoripetuto;
  }
  svuotauscita();
  Tasto t = stato.piattaforma.leggitasto();
  if (t.tipo != Tasto::kTasto) {
    stato.finito = true;
    return -1;
  }
  stato.tastoripetuto = t.primo;
  stato.tastidovuti = t.volte > 1 ? t.volte - 1 : 0;
  return t.primo;
}

// ---- lines ----

/// Reads a line from the buffer as it comes: piped, or edited by a Windows
/// console, whose echo the screen then holds.  In a console the
/// end-of-input byte ends the input first in a line and is dropped anywhere
/// else.
void leggirigadiretta(Campo& f, bool console) {
  bool letto = false;  // at least one byte of the line came
  const int fine = stato.piattaforma.caratteri.fine;
  while (disponibile()) {
    char c = ingresso[stato.inpos++];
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

/// The candidates under the line, then the prompt line and the line again;
/// the screen remembers them as it does any text.
void elencasotto(const std::vector<std::string>& nomi) {
  std::string eco, testo;
  testodisegnato(riga, vista, testo);
  chiudivista(vista, eco);
  std::string elenco = elencocandidati(nomi, vista.larghezza) + vista.prompt;
  eco += elenco;
  testo += '\n' + elenco;
  ricorda(testo.data(), testo.size());
  ridisegnariga(riga, vista, vista.prompt, vista.larghezza, vista.altezza, eco);
  echeggia(eco);
}

/// Tab at a file-name prompt: at the line's end it completes the name as
/// far as the data files there agree; right after a Tab, with nothing more
/// to add, it lists them when several fit (whether or not the first Tab
/// added text).  Elsewhere it does nothing.
void completariga() {
  bool secondo = stato.dopotab;
  stato.dopotab = false;
  if (riga.cursore != riga.n || riga.niniziato > 0) return;
  Completamento c = completa(reinterpret_cast<const char*>(riga.byte), riga.n, stato.completa,
                             false);
  if (c.nomi.empty()) return;
  stato.dopotab = true;
  if (c.testo.size() != riga.n ||
      std::memcmp(c.testo.data(), riga.byte, riga.n) != 0) {
    std::string eco;
    rimpiazzariga(riga, vista, c.testo, eco);
    echeggia(eco);
  } else if (secondo && c.nomi.size() > 1) {
    elencasotto(c.nomi);
  }
}

/// Hands the line editor the next key or byte from the buffer, and echoes
/// what it drew.  `c` is the byte taken, ESC for a key of several bytes.
EsitoRiga prossimoinriga(unsigned char& c) {
  const CaratteriRiga& m = stato.piattaforma.caratteri;
  std::string eco;
  EsitoRiga e = EsitoRiga::kAvanti;
  c = prossimo();
  if (c == '\t' && stato.completa > 0 && !stato.incolla && !riga.letterale) {
    ++stato.inpos;
    completariga();
    return e;
  }
  stato.dopotab = false;
  if (riga.letterale) {  // the next byte, not the next key
    ++stato.inpos;
    e = modificariga(riga, vista, c, m, eco);
  } else if (saltafineincollata(c)) {
    ++stato.inpos;
  } else if (c == kEsc) {
    std::size_t k = misurachiave();
    if (marcatore(k)) return e;
    tastoriga(riga, vista, reinterpret_cast<unsigned char*>(ingresso) + stato.inpos, k, m, eco);
    stato.inpos += k;
  } else {
    ++stato.inpos;
    e = modificariga(riga, vista, c, m, eco);
  }
  echeggia(eco);
  return e;
}

/// Feeds the line editor from the buffer until Enter.  Returns false at the
/// end of input, whatever was typed: only Enter ends a line.  `invio` is the
/// byte that ended it.
bool leggifinoallinvio(unsigned char& invio) {
  for (;;) {
    if (!disponibile()) return false;
    EsitoRiga e = prossimoinriga(invio);
    if (e == EsitoRiga::kFineRiga) return true;
    if (e == EsitoRiga::kFineIngresso) {
      finisci();
      return false;
    }
  }
}

/// Reads a line typed at a terminal, through Velmora's own line editor.
void leggirigaeditata(Campo& f) {
  saltadopocr();
  std::size_t righe, colonne;
  dimensioni(righe, colonne);
  std::string eco;
  iniziariga(riga, vista, ecoinuscita() ? rigacorrente() : std::string(), colonne, righe,
             stato.utf8, eco);
  echeggia(eco);
  stato.inriga = true;
  unsigned char invio = 0;
  bool letta = leggifinoallinvio(invio);
  stato.inriga = false;
  if (!letta) throw FineIngresso();
  std::string testo;
  testodisegnato(riga, vista, testo);
  testo += '\n';
  ricorda(testo.data(), testo.size());
  dopofineriga(invio);
  for (std::size_t i = 0; i < riga.n; ++i) aggiungitesto(f, static_cast<char>(riga.byte[i]));
}

void tieni(Campo& f, char c) {
  if (f.n < f.capacita) f.testo[f.n++] = c;
  else f.tagliato = true;
}

/// True when `nome` holds `parte`, in any case.
bool contiene(const char* nome, const char* parte) {
  std::size_t k = std::strlen(parte);
  for (; *nome != '\0'; ++nome) {
    std::size_t i = 0;
    while (i < k && nome[i] != '\0' &&
           std::tolower(static_cast<unsigned char>(nome[i])) == parte[i])
      ++i;
    if (i == k) return true;
  }
  return false;
}

}  // namespace

void avviaingresso(const Piattaforma& p, bool utf8) {
  stato = Ingresso{};
  stato.piattaforma = p;
  stato.utf8 = utf8;
  vista.semplice = p.semplice;
  dimenticacronologia();
}

bool caratteriutf8(const char* lcall, const char* lctype, const char* lang, bool iutf8) {
  const char* nome = nullptr;
  for (const char* v : {lcall, lctype, lang}) {
    if (v != nullptr && *v != '\0') {
      nome = v;
      break;
    }
  }
  if (nome == nullptr || std::strcmp(nome, "C") == 0 || std::strcmp(nome, "POSIX") == 0)
    return iutf8;
  return contiene(nome, "utf-8") || contiene(nome, "utf8");
}

char leggitasto() {
  primadileggere();
  int c;
  if (stato.piattaforma.leggitasto != nullptr) {
    c = tastonativo();
  } else if (stato.piattaforma.ingressoterminale) {
    c = decodificatasto();
  } else {
    c = disponibile() ? static_cast<unsigned char>(ingresso[stato.inpos++]) : -1;
  }
  if (c < 0) throw FineIngresso();
  return static_cast<char>(std::tolower(c));
}

void leggirigafile(char* campo, std::size_t capacita) {
  stato.completa = capacita;
  stato.dopotab = false;
  try {
    leggiriga(campo, capacita);
  } catch (const FineIngresso&) {
    stato.completa = 0;
    throw;
  }
  stato.completa = 0;
}

void leggiriga(char* campo, std::size_t capacita) {
  primadileggere();
  Campo f{campo, capacita};
  stato.tastidovuti = 0;  // keys owed by a repeat count do not go into a line
  if (!stato.piattaforma.ingressoterminale) leggirigadiretta(f, false);
  else if (stato.piattaforma.righeacaratteri) leggirigadiretta(f, true);
  else leggirigaeditata(f);
  chiudicampo(f, stato.piattaforma.righeacaratteri);
}

void aggiungibyte(Campo& f, char c) {
  if (f.cr && !f.nul) tieni(f, '\r');
  f.cr = (c == '\r');
  if (c == '\0') f.nul = true;
  if (!f.cr && !f.nul) tieni(f, c);
}

void aggiungitesto(Campo& f, char c) {
  if (c == '\0') f.nul = true;
  if (!f.nul) tieni(f, c);
}

void chiudicampo(Campo& f, bool acaratteri) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(f.testo);
  if (f.tagliato && acaratteri && troncatoutf8(t, f.n)) f.n = inizioultimo(t, f.n);
  f.testo[f.n] = '\0';
}
