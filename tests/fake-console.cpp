#include "fake-console.h"

#include <algorithm>
#include <cstring>

#include "console-platform.h"
#include "console.h"

namespace {

std::vector<Pezzo> pezzi;
std::size_t prossimo = 0;   // the next piece
std::size_t dentro = 0;     // bytes of it already read
bool terminale = false;
Modello modello;
std::string uscita;
int scritture = 0;
int moditasto = 0;
int modiriga = 0;
bool modotasto = false;
bool modoriga = false;

}  // namespace

void finta(const std::vector<Pezzo>& p, bool t, const Modello& m) {
  pezzi = p;
  prossimo = dentro = 0;
  terminale = t;
  modello = m;
  uscita.clear();
  scritture = moditasto = modiriga = 0;
  modotasto = modoriga = false;
  avviaconsole();
}

const std::string& fintauscita() { return uscita; }
int fintescritture() { return scritture; }
int fintimoditasto() { return moditasto; }
int fintimodiriga() { return modiriga; }
bool fintomodotasto() { return modotasto; }
bool fintomodoriga() { return modoriga; }

Piattaforma avviapiattaforma() {
  Piattaforma p;
  p.ingressoterminale = terminale;
  p.uscitaterminale = terminale && modello.uscitaterminale;
  p.righeacaratteri = modello.righeacaratteri;
  p.righeproprie = true;
  p.cancella = 0x7F;
  p.cancellariga = 0x15;
  p.fineriga = modello.fineriga;
  return p;
}

std::size_t leggiingresso(char* dati, std::size_t n) {
  if (prossimo == pezzi.size()) return 0;
  const std::string& p = pezzi[prossimo].byte;
  std::size_t k = std::min(n, p.size() - dentro);
  std::memcpy(dati, p.data() + dentro, k);
  dentro += k;
  if (dentro == p.size()) {
    ++prossimo;
    dentro = 0;
  }
  return k;
}

bool attendiingresso(int) {
  if (prossimo == pezzi.size()) return false;
  if (dentro == 0 && pezzi[prossimo].tardi) {
    pezzi[prossimo].tardi = false;  // it is there by the next wait
    return false;
  }
  return true;
}

void scriviuscita(const char* dati, std::size_t n) {
  uscita.append(dati, n);
  ++scritture;
}

void modoterminale(Modo m) {
  modotasto = m == Modo::kTasto;
  modoriga = m == Modo::kRiga;
  moditasto += modotasto;
  modiriga += modoriga;
}
