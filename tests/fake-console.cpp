// The scripted console platform: its pieces of input by the console's own
// clock, the output it collects, and the line reads and screens of the
// Windows consoles it plays.

#include "fake-console.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "completion-console.h"
#include "console-platform.h"
#include "console.h"
#include "input.h"
#include "utf8.h"

namespace {

std::vector<Pezzo> pezzi;
std::size_t prossimo = 0;   // the next piece
std::size_t dentro = 0;     // bytes of it already read
bool terminale = false;
Modello modello;
std::string uscita;
std::string eco;
int scritture = 0;
std::vector<LetturaFile> letturefile;
/// The console's clock, in milliseconds, and when each piece arrives.
long long adesso = 0;
std::vector<long long> arrivi;
const long long kTardi = 60 * 1000;

std::chrono::steady_clock::time_point orafinta() {
  return std::chrono::steady_clock::time_point(std::chrono::milliseconds(adesso));
}

void ecofinta(const char* dati, std::size_t n) { eco.append(dati, n); }

void dimensionifinte(std::size_t& righe, std::size_t& colonne) {
  righe = modello.righe;
  colonne = modello.colonne;
}

Letti leggirigafinta(char* dati, std::size_t n, const RigaFile& r) {
  letturefile.push_back({r.capacita, r.prompt});
  return leggiingresso(dati, n);
}

// ---- a Windows console: its screen and its line read ----

/// The screen buffer, one code point a cell, as tall as what was written;
/// the cursor; the window is the whole buffer.
std::vector<std::u32string> celle;
long cx = 0, cy = 0;

long larghezzafinta() { return static_cast<long>(modello.colonne); }

/// The cell at the linear place `i` (row by row) on the screen.
char32_t& cella(long i) {
  long y = i / larghezzafinta(), x = i % larghezzafinta();
  if (static_cast<long>(celle.size()) <= y) celle.resize(static_cast<std::size_t>(y) + 1);
  std::u32string& riga = celle[static_cast<std::size_t>(y)];
  if (static_cast<long>(riga.size()) <= x) riga.resize(static_cast<std::size_t>(x) + 1, U' ');
  return riga[static_cast<std::size_t>(x)];
}

long qui() { return cy * larghezzafinta() + cx; }
void vaia(long i) {
  cy = i / larghezzafinta();
  cx = i % larghezzafinta();
}

/// Draws the code point `c` at the cursor as the console's output does
/// (line ends, tab stops every 8 columns, wrapping at the last column).
void disegna(char32_t c) {
  if (c == U'\n') {
    cx = 0;
    ++cy;
  } else if (c == U'\r') {
    cx = 0;
  } else if (c == U'\t') {
    do disegna(U' ');
    while (cx % 8 != 0);
  } else {
    cella(qui()) = c;
    vaia(qui() + 1);
  }
}

/// Draws UTF-8 text at the cursor; an ill-formed byte shows as U+FFFD, as
/// the console's own conversion shows it.
void disegnautf8(const char* dati, std::size_t n) {
  std::u16string u = utf16da8(std::string(dati, n));
  std::string t = utf8da16(u.data(), u.size());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(t.data());
  for (std::size_t i = 0; i < t.size();) {
    std::size_t k = p[i] < 0x80 ? 1 : lunghezzautf8(p + i, t.size() - i);
    disegna(k == 1 ? p[i] : puntoutf8(p + i, k));
    i += k;
  }
}

bool cursorefinto(CellaConsole& c, std::size_t& larghezza) {
  c.x = cx;
  c.y = cy;
  larghezza = modello.colonne;
  return true;
}

/// Blanks every cell from `da` on: the window is the whole screen.
void cancellafinta(CellaConsole da, std::size_t) {
  long fine = static_cast<long>(celle.size()) * larghezzafinta();
  for (long i = da.y * larghezzafinta() + da.x; i < fine; ++i) cella(i) = U' ';
  cx = da.x;
  cy = da.y;
}

void scriviconsolefinta(const char* dati, std::size_t n) {
  uscita.append(dati, n);
  disegnautf8(dati, n);
}

void pulisciconsolefinta() {
  celle.clear();
  cx = cy = 0;
}

/// The line being read as the console shows it: drawn from `inizio`, over
/// the `disegnate` cells it took before, with the cursor at unit `cursore`.
struct RigaConsole {
  std::u16string testo;
  std::size_t cursore = 0;
  long inizio = 0;
  long disegnate = 0;
};

void ridisegna(RigaConsole& r) {
  for (long i = 0; i < r.disegnate; ++i) cella(r.inizio + i) = U' ';
  vaia(r.inizio);
  long allcursore = r.inizio;
  for (std::size_t i = 0; i <= r.testo.size(); ++i) {
    if (i == r.cursore) allcursore = qui();
    if (i == r.testo.size()) break;
    bool coppia = i + 1 < r.testo.size() && altosurrogato(r.testo[i]) &&
                  bassosurrogato(r.testo[i + 1]);
    std::size_t k = coppia ? 2 : 1;
    std::string carattere = utf8da16(&r.testo[i], k);
    disegnautf8(carattere.data(), carattere.size());
    if (k == 2 && r.cursore == i + 1) allcursore = qui();  // Wine, inside the pair
    i += k - 1;
  }
  r.disegnate = qui() - r.inizio;
  vaia(allcursore);
}

/// How many units one Left or Backspace moves over before unit `i` of
/// `t`: one in Wine, a whole surrogate pair in Microsoft's consoles.
std::size_t unitaindietro(const std::u16string& t, std::size_t i) {
  bool coppia = i >= 2 && bassosurrogato(t[i - 1]) && altosurrogato(t[i - 2]);
  return coppia && modello.windows != ConsoleWindows::kWine ? 2 : 1;
}

std::size_t unitaavanti(const std::u16string& t, std::size_t i) {
  bool coppia = i + 1 < t.size() && altosurrogato(t[i]) && bassosurrogato(t[i + 1]);
  return coppia && modello.windows != ConsoleWindows::kWine ? 2 : 1;
}

/// The next byte of the console's input; false at its end, or with
/// `evento` when a Ctrl+C that is ignored broke the read off.
bool bytefinto(unsigned char& b, Letti::Tipo& evento) {
  for (;;) {
    char c;
    Letti l = leggiingresso(&c, 1);
    if (l.tipo == Letti::kByte) {
      b = static_cast<unsigned char>(c);
      return true;
    }
    if (l.tipo == Letti::kFine || l.tipo == Letti::kAnnullata) {
      evento = l.tipo;
      return false;
    }
  }
}

/// What a Tab leaves of the line, as the console's read returns it.
std::u16string doporisveglio(const RigaConsole& r) {
  std::u16string prima = r.testo.substr(0, r.cursore), dopo = r.testo.substr(r.cursore);
  switch (modello.windows) {
    case ConsoleWindows::kWine:
      return prima + u'\t' + dopo;
    case ConsoleWindows::kClassica:
      return dopo.empty() ? prima + u'\t' : prima + u'\t' + dopo.substr(1) + u' ';
    default:
      return prima + u'\t';
  }
}

/// One line read of the console, woken up by a Tab: its keys, its echo,
/// and what it returns.
Letti::Tipo leggiconsolefinta(char16_t* dove, std::size_t quanti, std::size_t iniziali,
                              std::size_t& letti) {
  RigaConsole r;
  r.testo.assign(dove, iniziali);
  r.cursore = iniziali;
  // The initial characters are on the screen before the cursor, one cell
  // each (the fake draws every character in one cell).
  std::string prima = utf8da16(dove, iniziali);
  long quantecelle = 0;
  for (std::size_t i = 0; i < prima.size(); ++i)
    if (!continuazione(static_cast<unsigned char>(prima[i]))) ++quantecelle;
  r.inizio = qui() - quantecelle;
  r.disegnate = quantecelle;
  Letti::Tipo evento = Letti::kFine;
  std::u16string reso;
  for (;;) {
    unsigned char b;
    if (!bytefinto(b, evento)) return evento;
    if (b == '\r' || b == '\n') {
      r.cursore = r.testo.size();
      ridisegna(r);
      vaia(r.inizio + r.disegnate);
      disegna(U'\n');
      reso = r.testo + u"\r\n";
      break;
    }
    if (b == '\t') {
      reso = doporisveglio(r);
      r.testo = reso;  // echoed so, the Tab to the next tab stop
      r.cursore += 1;
      ridisegna(r);
      break;
    }
    if (b == 0x7f) {
      if (r.cursore > 0) {
        std::size_t k = unitaindietro(r.testo, r.cursore);
        r.testo.erase(r.cursore - k, k);
        r.cursore -= k;
      }
    } else if (b == 0x1b) {
      unsigned char parentesi, tasto;
      if (!bytefinto(parentesi, evento) || !bytefinto(tasto, evento)) return evento;
      if (tasto == 'D' && r.cursore > 0) r.cursore -= unitaindietro(r.testo, r.cursore);
      if (tasto == 'C' && r.cursore < r.testo.size())
        r.cursore += unitaavanti(r.testo, r.cursore);
      if (tasto == 'H') r.cursore = 0;
      if (tasto == 'F') r.cursore = r.testo.size();
    } else {
      std::string carattere(1, static_cast<char>(b));
      for (std::size_t k = seguitiutf8(b); k > 0; --k) {
        unsigned char c;
        if (!bytefinto(c, evento)) return evento;
        carattere += static_cast<char>(c);
      }
      std::u16string u = utf16da8(carattere);
      r.testo.insert(r.cursore, u);  // insert mode
      r.cursore += u.size();
    }
    ridisegna(r);
  }
  letti = std::min(reso.size(), quanti);
  std::copy(reso.begin(), reso.begin() + static_cast<long>(letti), dove);
  return Letti::kByte;
}

const ConsoleDiRighe kConsoleFinta = {leggiconsolefinta, cursorefinto, cancellafinta,
                                      scriviconsolefinta};

/// What the console's last line read gave that is not handed out yet.
std::string rigawindows;
std::size_t rigawindowsletti = 0;

/// A file name's line through the Windows console's own read, with
/// Velmora's completion over it; handed out a line at most at a time, as
/// the Windows console half does.
Letti leggirigawindowsfinta(char* dati, std::size_t n, const RigaFile& r) {
  Letti l;
  if (rigawindowsletti == rigawindows.size()) {
    letturefile.push_back({r.capacita, r.prompt});
    char16_t unita[1024];
    std::size_t letti = 0;
    l.tipo = leggirigacompletata(kConsoleFinta, r, unita, 1024, letti);
    if (l.tipo != Letti::kByte) return l;
    rigawindows = utf8da16(unita, letti);
    rigawindowsletti = 0;
  }
  std::size_t k = std::min(n, rigawindows.size() - rigawindowsletti);
  std::size_t fine = rigawindows.find('\n', rigawindowsletti);
  if (fine != std::string::npos) k = std::min(k, fine + 1 - rigawindowsletti);
  std::memcpy(dati, rigawindows.data() + rigawindowsletti, k);
  rigawindowsletti += k;
  l.tipo = Letti::kByte;
  l.n = k;
  return l;
}

}  // namespace

void finta(const std::vector<Pezzo>& p, bool t, const Modello& m) {
  pezzi = p;
  prossimo = dentro = 0;
  terminale = t;
  modello = m;
  uscita.clear();
  eco.clear();
  scritture = 0;
  letturefile.clear();
  adesso = 0;
  arrivi.clear();
  celle.clear();
  cx = cy = 0;
  rigawindows.clear();
  rigawindowsletti = 0;
  long long arrivo = 0;
  for (const Pezzo& pezzo : pezzi) {
    arrivo += pezzo.tardi ? kTardi : pezzo.dopo;
    arrivi.push_back(arrivo);
  }
  avviaconsole();
}

void fintotempo(long long millisecondi) { adesso += millisecondi; }

const std::string& fintauscita() { return uscita; }
const std::string& fintoterminale() { return eco; }
int fintescritture() { return scritture; }

std::string fintoschermo() {
  std::string t;
  std::size_t mostrate = 0;
  std::vector<std::string> righe;
  for (const std::u32string& riga : celle) {
    std::string r;
    for (char32_t c : riga) aggiungiutf8(r, c);
    r.erase(r.find_last_not_of(' ') + 1);
    righe.push_back(r);
    if (!r.empty()) mostrate = righe.size();
  }
  for (std::size_t i = 0; i < mostrate; ++i) t += righe[i] + "\n";
  return t;
}
const std::vector<LetturaFile>& fintelettureafile() { return letturefile; }

std::vector<std::string> righefinoallafine(std::size_t capacita) {
  std::vector<std::string> righe;
  char campo[64];
  try {
    for (;;) {
      leggiriga(campo, capacita);
      righe.emplace_back(campo);
    }
  } catch (const FineIngresso&) {
  }
  return righe;
}

void fintolocale(const char* nome) {
#ifdef _WIN32
  _putenv_s("LC_ALL", nome);
  _putenv_s("LC_CTYPE", "");
  _putenv_s("LANG", "");
#else
  setenv("LC_ALL", nome, 1);
  unsetenv("LC_CTYPE");
  unsetenv("LANG");
#endif
}

Piattaforma avviapiattaforma() {
  Piattaforma p;
  p.ingressoterminale = terminale;
  p.uscitaterminale = terminale && modello.uscitaterminale;
  p.righeacaratteri = modello.righeacaratteri;
  if (terminale && !modello.uscitaterminale) p.eco = ecofinta;
  p.iutf8 = modello.iutf8;
  if (terminale && !modello.righeacaratteri) p.dimensioni = dimensionifinte;
  if (terminale && modello.righeacaratteri && modello.rigafile) {
    bool windows = modello.windows != ConsoleWindows::kNessuna;
    p.leggirigacompletando = windows ? leggirigawindowsfinta : leggirigafinta;
    if (windows) p.pulisci = pulisciconsolefinta;
  }
  CaratteriRiga& c = p.caratteri;
  c.fineingresso = modello.fineriga;
  c.cancella = 0x7F;
  c.cancellariga = 0x15;
  c.cancellaparola = 0x17;
  c.ristampa = 0x12;
  c.letterale = 0x16;
  p.ora = orafinta;
  return p;
}

Letti leggiingresso(char* dati, std::size_t n) {
  Letti l;
  if (prossimo == pezzi.size()) return l;
  Pezzo& p = pezzi[prossimo];
  if (dentro == 0) adesso = std::max(adesso, arrivi[prossimo]);  // a read waits for it
  if (dentro == 0 && p.prima) {
    std::function<void()> prima = std::move(p.prima);
    p.prima = nullptr;
    prima();
  }
  if (dentro == 0 && p.colonne > 0) {
    modello.colonne = p.colonne;
    p.colonne = 0;
    l.tipo = Letti::kMisura;
    return l;
  }
  if (dentro == 0 && (p.ripresa || p.annullata)) {
    l.tipo = p.ripresa ? Letti::kRipresa : Letti::kAnnullata;
    p.ripresa = p.annullata = false;
    return l;
  }
  std::size_t k = std::min(n, p.byte.size() - dentro);
  std::memcpy(dati, p.byte.data() + dentro, k);
  dentro += k;
  if (dentro == p.byte.size()) {
    ++prossimo;
    dentro = 0;
  }
  l.tipo = k > 0 ? Letti::kByte : Letti::kFine;
  l.n = k;
  return l;
}

/// Sees the next piece when it arrives within `millisecondi` (less than 0:
/// however long it takes); a stop, a resize or a broken-off read is seen
/// only by a read.
bool attendiingresso(int millisecondi) {
  if (prossimo < pezzi.size() && dentro > 0) return true;
  bool evento = prossimo < pezzi.size() &&
                (pezzi[prossimo].ripresa || pezzi[prossimo].annullata || pezzi[prossimo].colonne > 0);
  if (prossimo == pezzi.size() || evento ||
      (millisecondi >= 0 && arrivi[prossimo] > adesso + millisecondi)) {
    if (millisecondi > 0) adesso += millisecondi;
    return false;
  }
  adesso = std::max(adesso, arrivi[prossimo]);
  return true;
}

void scriviuscita(const char* dati, std::size_t n) {
  uscita.append(dati, n);
  ++scritture;
  if (modello.windows != ConsoleWindows::kNessuna) disegnautf8(dati, n);
}

void chiudiconsole(const char* dati, std::size_t n) {
  if (n > 0) scriviuscita(dati, n);
}

std::string tastifinoallafine(const std::vector<Pezzo>& pezzi, bool terminale) {
  finta(pezzi, terminale);
  std::string tasti;
  try {
    for (;;) tasti += leggitasto();
  } catch (const FineIngresso&) {
  }
  return tasti;
}
