// The screen a terminal shows, through libvterm: its rows, its cursor, and
// the screens the tests share.

#include "rendered-screen.h"

#include <cstdint>
#include <sstream>
#include <stdexcept>

#include <vterm.h>

namespace {

// Appends code point `c` as UTF-8 in one to four bytes, picked by its range. For example, U+00E9
// is below 0x800, so it takes two bytes: 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
void utf8(std::uint32_t c, std::string& fuori) {
  if (c < 0x80) {
    fuori += static_cast<char>(c);
  } else if (c < 0x800) {
    fuori += static_cast<char>(0xC0 | (c >> 6));
    fuori += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    fuori += static_cast<char>(0xE0 | (c >> 12));
    fuori += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    fuori += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    fuori += static_cast<char>(0xF0 | (c >> 18));
    fuori += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    fuori += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    fuori += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// What the terminal would send back (answers to queries): velmora asks
// nothing, so it goes nowhere.
void risposta(const char*, std::size_t, void*) {}

}  // namespace

const std::vector<std::string>& testanomefile40() {
  // Built once on first call and returned by reference, so every test compares against the same
  // vector.
  static const std::vector<std::string> righe = {"",
                                                 "        Programma Velmora       Team Vel",
                                                 "mora, 16/12/2026",
                                                 "",
                                                 "        Archivio dei dipendenti",
                                                 "",
                                                 "",
                                                 "",
                                                 "        Inserisci il nome del file che c",
                                                 "ontiene i dati : "};
  return righe;
}

const std::vector<std::string>& testa37() {
  static const std::vector<std::string> righe = {"        Programma Velmora       Team",
                                                 "Velmora, 16/12/2026",
                                                 "",
                                                 "        Archivio dei dipendenti"};
  return righe;
}

std::ostream& operator<<(std::ostream& o, const Cursore& c) {
  return o << "(riga " << c.riga << ", colonna " << c.colonna << ")";
}

SchermoReso::SchermoReso(Misura misura) : misura_(misura) {
  // The screen's size is fixed here from `misura`; only `ridimensiona` changes it afterwards.
  vt_ = vterm_new(misura.righe, misura.colonne);
  if (!vt_) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(vt_, 1);
  // Replies the emulator would send to queries go to `risposta`, which drops them.
  vterm_output_set_callback(vt_, risposta, nullptr);
  schermo_ = vterm_obtain_screen(vt_);
  // The screen is reset right after it is obtained, so reads see blank cells and the cursor at (0,
  // 0).
  vterm_screen_reset(schermo_, 1);
}

SchermoReso::SchermoReso(Terminale& terminale) : SchermoReso(terminale.misura()) {
  // Only this constructor sets `terminale_`; without it, `aggiorna` does nothing and the screen
  // holds only what `scrivi` gave it.
  terminale_ = &terminale;
}

// Copying is deleted, so this object is the only one that frees `vt_`.
SchermoReso::~SchermoReso() { vterm_free(vt_); }

void SchermoReso::scrivi(const std::string& byte) {
  vterm_input_write(vt_, byte.data(), byte.size());
}

void SchermoReso::aggiorna() const {
  if (!terminale_) return;
  const std::string& uscita = terminale_->schermo();
  // Only the bytes past `presi_` are fed in, so no output is replayed. For example, with 120 bytes
  // of output and `presi_` at 100, 20 bytes go in and `presi_` becomes 120.
  if (presi_ < uscita.size()) {
    vterm_input_write(vt_, uscita.data() + presi_, uscita.size() - presi_);
    presi_ = uscita.size();
  }
}

std::string SchermoReso::riga(int r) const {
  aggiorna();
  std::string testo;
  for (int c = 0; c < misura_.colonne; ++c) {
    VTermScreenCell cella;
    vterm_screen_get_cell(schermo_, VTermPos{r, c}, &cella);
    // The cell right of a wide character holds -1, so it is skipped and the character is written
    // once.
    if (cella.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // a wide character's right half
    if (cella.chars[0] == 0) testo += ' ';  // never written, or erased
    // Writes the base character, then any combining marks stored in the same cell.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cella.chars[i] != 0; ++i)
      utf8(cella.chars[i], testo);
  }
  // On an all-blank row, `find_last_not_of` gives npos, and npos + 1 wraps to 0, so the whole row
  // is erased and the result is "".
  testo.erase(testo.find_last_not_of(' ') + 1);
  return testo;
}

std::vector<std::string> SchermoReso::righe() const { return righe(0, misura_.righe); }

std::vector<std::string> SchermoReso::righe(int prima, int quante) const {
  std::vector<std::string> tutte;
  // Stops at the last row even when `prima + quante` goes past it; `quante` of 0 gives an empty
  // vector.
  for (int r = prima; r < prima + quante && r < misura_.righe; ++r) tutte.push_back(riga(r));
  return tutte;
}

int SchermoReso::rigacon(const std::string& testo) const {
  for (int r = 0; r < misura_.righe; ++r)
    if (riga(r).find(testo) != std::string::npos) return r;
  return -1;
}

Cursore SchermoReso::cursore() const {
  aggiorna();
  VTermPos p;
  // The cursor comes from libvterm's state layer, not its screen, after pending output has been
  // taken in.
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return Cursore{p.row, p.col};
}

void SchermoReso::ridimensiona(Misura nuova) {
  if (terminale_) terminale_->ridimensiona(nuova);
  // Pending output is taken in before `vterm_set_size`, so bytes already written are laid out at
  // the old width.
  aggiorna();
  vterm_set_size(vt_, nuova.righe, nuova.colonne);
  misura_ = nuova;
}

bool SchermoReso::attendi(const std::function<bool(const SchermoReso&)>& vero) {
  // With no terminal, nothing more can arrive, so `vero` is checked just once.
  if (!terminale_) return vero(*this);
  return terminale_->attendifinche([&] { return vero(*this); });
}

bool SchermoReso::attenditesto(const std::string& testo) {
  return attendi([&](const SchermoReso& s) { return s.mostra(testo); });
}

std::string SchermoReso::stampa() const {
  std::ostringstream o;
  o << "\n";
  for (int r = 0; r < misura_.righe; ++r) {
    // The width applies only to the next output, so it is set again on each row; row 7 prints as "
    // 7 |...|".
    o.width(3);
    o << r << " |" << riga(r) << "|\n";
  }
  o << "cursore " << cursore() << ", " << misura_.righe << "x" << misura_.colonne << "\n";
  return o.str();
}
