// The screen side of the console.  Its state is gathered in one place, so
// that starting afresh is one assignment.

#include "screen.h"

#include <cstring>

#include "utf8.h"

namespace {

const char kPulisciSchermo[] = "\x1b[H\x1b[2J\x1b[3J";
/// Output past this size is sent out at the next read, even when the input
/// is already there.
const std::size_t kMaxUscita = 64 * 1024;
/// What the screen remembers for drawing it again, at most.
const std::size_t kMaxStoria = 64 * 1024;

struct Schermo {
  Piattaforma piattaforma;
  std::string uscita;
  /// When standard output is a terminal: what was written to it since the
  /// last clear-screen, up to the start of the read in progress (the echo
  /// of the line being read is not in it until the line ends).
  std::string storia;
  /// The echo bound for the terminal itself, when standard output is not it.
  std::string ecoaparte;
};

Schermo schermo;

/// Where the text to draw again starts in storia: the last kMaxStoria bytes
/// from a line start, or nothing when they hold none.
std::size_t iniziostoria() {
  const std::string& storia = schermo.storia;
  if (storia.size() <= kMaxStoria) return 0;
  std::size_t p = storia.find('\n', storia.size() - kMaxStoria - 1);
  return p == std::string::npos ? storia.size() : p + 1;
}

/// Sends out the echo bound for the terminal itself.
void svuotaeco() {
  if (schermo.ecoaparte.empty()) return;
  schermo.piattaforma.eco(schermo.ecoaparte.data(), schermo.ecoaparte.size());
  schermo.ecoaparte.clear();
}

}  // namespace

void avviaschermo(const Piattaforma& p) { schermo = Schermo{p, {}, {}, {}}; }

void annotaschermo(const char* dati, std::size_t n) {
  if (!schermo.piattaforma.uscitaterminale) return;
  schermo.storia.append(dati, n);
  if (schermo.storia.size() > 2 * kMaxStoria) schermo.storia.erase(0, iniziostoria());
}

void aggiungiuscita(const char* dati, std::size_t n) {
  schermo.uscita.append(dati, n);
  annotaschermo(dati, n);
}

void echeggia(const std::string& eco) {
  if (schermo.piattaforma.uscitaterminale) schermo.uscita += eco;
  else if (schermo.piattaforma.eco != nullptr) schermo.ecoaparte += eco;
}

bool ecoinuscita() { return schermo.piattaforma.uscitaterminale; }

std::string rigacorrente() {
  std::size_t p = schermo.storia.rfind('\n');
  return schermo.storia.substr(p == std::string::npos ? 0 : p + 1);
}

bool ridisegnaschermo() {
  if (!schermo.piattaforma.uscitaterminale) return false;
  if (schermo.piattaforma.semplice) {  // no clear-screen: the prompt line again in its row
    schermo.uscita += '\r' + rigacorrente();
    return true;
  }
  std::size_t da = iniziostoria();
  schermo.uscita += kPulisciSchermo;
  schermo.uscita.append(schermo.storia, da, std::string::npos);
  return true;
}

void svuotasegrande() {
  if (schermo.uscita.size() >= kMaxUscita) svuotauscita();
}

void scrivi(const char* testo) { aggiungiuscita(testo, std::strlen(testo)); }

void scriviesterno(const char* testo) {
  std::string t = testoesterno(testo, std::strlen(testo));
  aggiungiuscita(t.data(), t.size());
}

void svuotauscita() {
  svuotaeco();
  if (schermo.uscita.empty()) return;
  scriviuscita(schermo.uscita.data(), schermo.uscita.size());
  schermo.uscita.clear();
}

void chiudiuscita() {
  svuotaeco();
  chiudiconsole(schermo.uscita.data(), schermo.uscita.size());
  schermo.uscita.clear();
}

void svuotaaterminale() {
  if (schermo.piattaforma.uscitaterminale) svuotauscita();
  else svuotaeco();
}

void pulisci() {
  if (!schermo.piattaforma.uscitaterminale || schermo.piattaforma.semplice) {
    scrivi("\f");
  } else if (schermo.piattaforma.pulisci != nullptr) {
    svuotauscita();
    schermo.piattaforma.pulisci();
  } else {
    scrivi(kPulisciSchermo);
  }
  schermo.storia.clear();
}
