#include "fake-console.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console-platform.h"
#include "console.h"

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
  if (terminale && modello.righeacaratteri && modello.rigafile) p.leggirigacompletando = leggirigafinta;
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
}
