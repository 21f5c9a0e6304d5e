// The input side of the console.  Its state is gathered in one place, so
// that starting afresh is one assignment; the bytes themselves sit in a
// buffer beside it.

#include "ingresso.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <string>

#include "console.h"
#include "riga.h"
#include "schermo.h"
#include "tasti.h"
#include "utf8.h"

namespace {

/// How long the bytes of one key may lie apart, and how long after a CR the
/// CR or LF may come that belongs to it.
const int kAttesaTastoMs = 50;
const unsigned char kEsc = 0x1B;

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
  bool inriga = false;        // the line editor has a line in hand
};

Ingresso stato;
char ingresso[64 * 1024];
/// The line being edited.
Riga riga;

void ridisegna();
void ripetiprompt();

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
    Letti l = leggiingresso(ingresso + stato.inlen, sizeof ingresso - stato.inlen);
    if (l.tipo == Letti::kByte) {
      stato.inlen += l.n;
      return true;
    }
    if (l.tipo == Letti::kFine) {
      stato.finito = true;
      return false;
    }
    if (l.tipo == Letti::kRipresa) ridisegna();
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

/// After a stop, when standard output is the terminal: the screen as it
/// was, and the line being read with what it keeps.
void ridisegna() {
  if (!ridisegnaschermo() || !stato.inriga) return;
  std::string eco;
  riecheggia(riga, eco);
  echeggia(eco);
}

/// A console line read lost its text to a Ctrl+C that is ignored: the
/// prompt once more, under the one the typed text went with.
void ripetiprompt() {
  if (!ecoinuscita()) return;
  std::string prompt = "\n" + rigacorrente();
  aggiungiuscita(prompt.data(), prompt.size());
}

/// A CR was taken as Enter or as a key: an LF right behind it belongs to
/// it.  What is behind it is there now, or is looked
/// for at the next read.
void dopocr() {
  stato.crinattesa = false;
  if (stato.inpos == stato.inlen && attendiingresso(0)) riempi(false);
  if (stato.inpos == stato.inlen) {
    stato.crinattesa = true;
    stato.istantecr = std::chrono::steady_clock::now();
  } else if (prossimo() == '\n') {
    ++stato.inpos;
  }
}

/// At the start of a read at the terminal: drops the LF of a CR LF whose
/// LF comes within kAttesaTastoMs of the CR.
void saltadopocr() {
  if (!stato.crinattesa) return;
  stato.crinattesa = false;
  auto passati = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - stato.istantecr).count();
  if (passati >= kAttesaTastoMs) return;
  svuotauscita();
  if (attendiingresso(static_cast<int>(kAttesaTastoMs - passati)) && riempi(false) &&
      prossimo() == '\n')
    ++stato.inpos;
}

// ---- keys ----

/// Decodes one key from the input buffer; returns its first byte, or -1 at
/// the end of input.
int decodificatasto() {
  saltadopocr();
  if (!disponibile()) return -1;
  const int fine = stato.piattaforma.caratteri.fine;
  if (prossimo() == fine) {
    finisci();
    return -1;
  }
  for (;;) {
    const unsigned char* p = reinterpret_cast<unsigned char*>(ingresso) + stato.inpos;
    std::size_t n = stato.inlen - stato.inpos;
    std::size_t k = misuratasto(p, n, fine);
    if (k == kTastoManca) {
      if (attendiingresso(kAttesaTastoMs) && riempi()) continue;
      k = n;  // nothing more came in time: the key is what was taken
    }
    stato.inpos += k;
    unsigned char primo = p[0];
    if (primo == '\r') dopocr();
    return primo;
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

/// Feeds the line editor from the buffer until Enter, echoing as it goes.
/// Returns false at the end of input, whatever was typed: only Enter ends a
/// line.  `invio` is the byte that ended it.
bool leggifinoallinvio(unsigned char& invio) {
  std::string eco;
  for (;;) {
    if (!disponibile()) return false;
    invio = prossimo();
    ++stato.inpos;
    eco.clear();
    EsitoRiga e = modificariga(riga, invio, stato.piattaforma.caratteri, eco);
    if (e == EsitoRiga::kRistampa) {
      eco = "\n" + rigacorrente();
      riecheggia(riga, eco);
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
  saltadopocr();
  iniziariga(riga, ecoinuscita() ? colonnaschermo() : 0, stato.utf8);
  stato.inriga = true;
  unsigned char invio = 0;
  bool letta = leggifinoallinvio(invio);
  stato.inriga = false;
  if (!letta) throw FineIngresso();
  std::string eco;
  riecheggia(riga, eco);
  eco += '\n';
  ricorda(eco.data(), eco.size());
  if (invio == '\r') dopocr();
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
