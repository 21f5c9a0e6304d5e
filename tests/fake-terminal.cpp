// The small terminal of the unit tests: its grid of cells, its wrapping
// and scrolling, and the control sequences Velmora writes.

#include "fake-terminal.h"

#include "utf8.h"

TerminaleFinto::TerminaleFinto(std::size_t r, std::size_t c, bool rxvt, bool u)
    : righe(r), colonne(c), comerxvt(rxvt), utf8(u), celle(r, std::vector<std::string>(c, " ")) {}

namespace {

void scorri(TerminaleFinto& s) {
  if (s.rigaglifo > 0) --s.rigaglifo;
  s.celle.erase(s.celle.begin());
  s.celle.emplace_back(s.colonne, " ");
}

void acapo(TerminaleFinto& s) {
  s.inattesa = false;
  if (s.riga + 1 == s.righe) scorri(s);
  else ++s.riga;
}

/// A character of `larghe` columns at the cursor (0: a mark over the
/// character written just before, across a wrap too; alone at the cursor
/// when the cursor moved since).
void carattere(TerminaleFinto& s, const std::string& c, std::size_t larghe) {
  if (larghe == 0) {
    if (s.dopoglifo) s.celle[s.rigaglifo][s.colonnaglifo] += c;
    else s.celle[s.riga][s.colonna] = c;
    return;
  }
  if (s.inattesa || s.colonna + larghe > s.colonne) {
    s.colonna = 0;
    acapo(s);
  }
  s.celle[s.riga][s.colonna] = c;
  if (larghe == 2) s.celle[s.riga][s.colonna + 1] = "";
  s.dopoglifo = true;
  s.rigaglifo = s.riga;
  s.colonnaglifo = s.colonna;
  s.colonna += larghe;
  if (s.colonna == s.colonne) {
    if (s.comerxvt) {
      s.colonna = 0;
      acapo(s);
    } else {
      s.colonna = s.colonne - 1;
      s.inattesa = true;
    }
  }
}

void cancella(TerminaleFinto& s, std::size_t r, std::size_t da) {
  for (std::size_t c = da; c < s.colonne; ++c) s.celle[r][c] = " ";
}

/// A control sequence: its parameter and final byte.
void sequenza(TerminaleFinto& s, std::size_t n, char finale) {
  std::size_t k = n == 0 ? 1 : n;
  switch (finale) {
    case 'A': s.riga -= std::min(k, s.riga); break;
    case 'B': s.riga = std::min(s.riga + k, s.righe - 1); break;
    case 'C': s.colonna = std::min(s.colonna + k, s.colonne - 1); break;
    case 'D': s.colonna -= std::min(k, s.colonna); break;
    case 'H': s.riga = s.colonna = 0; break;
    case 'K': cancella(s, s.riga, s.colonna); break;
    case 'J':
      if (n == 0) {
        cancella(s, s.riga, s.colonna);
        for (std::size_t r = s.riga + 1; r < s.righe; ++r) cancella(s, r, 0);
      } else if (n == 2) {
        for (std::size_t r = 0; r < s.righe; ++r) cancella(s, r, 0);
      }
      break;
    default: break;
  }
  s.inattesa = false;
}

}  // namespace

void TerminaleFinto::scrivi(const std::string& dati) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(dati.data());
  std::size_t n = dati.size();
  for (std::size_t i = 0; i < n;) {
    unsigned char c = b[i];
    if (c < 0x20 || c == 0x7F) dopoglifo = false;  // a mark after it stands alone
    if (c == 0x1B && i + 1 < n && b[i + 1] == '[') {
      std::size_t j = i + 2, numero = 0;
      bool privata = j < n && b[j] == '?';
      if (privata) ++j;
      while (j < n && b[j] >= '0' && b[j] <= '9') numero = numero * 10 + (b[j++] - '0');
      if (j < n && !privata) sequenza(*this, numero, static_cast<char>(b[j]));
      i = j + 1;
    } else if (c == '\r') {
      colonna = 0;
      inattesa = false;
      ++i;
    } else if (c == '\n') {
      colonna = 0;
      acapo(*this);
      ++i;
    } else if (c == '\b') {
      if (!inattesa && colonna > 0) --colonna;
      inattesa = false;
      ++i;
    } else if (c == '\t') {
      colonna = std::min((colonna / 8 + 1) * 8, colonne - 1);
      inattesa = false;
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      ++i;
    } else {
      std::size_t k = c < 0x80 || !utf8 ? 1 : lunghezzautf8(b + i, n - i);
      if (k == 0) k = 1;
      char32_t punto = k == 1 ? c : puntoutf8(b + i, k);
      carattere(*this, dati.substr(i, k), colonnedi(punto));
      i += k;
    }
  }
}

std::string TerminaleFinto::testo(std::size_t r) const {
  std::string t;
  for (const std::string& c : celle[r]) t += c;
  return t.substr(0, t.find_last_not_of(' ') + 1);
}

std::string TerminaleFinto::tutto() const {
  std::string t;
  std::size_t ultima = 0;
  for (std::size_t r = 0; r < righe; ++r)
    if (!testo(r).empty()) ultima = r + 1;
  for (std::size_t r = 0; r < ultima; ++r) t += (r > 0 ? "\n" : "") + testo(r);
  return t;
}

namespace {

std::string descrivi(const TerminaleFinto& s) {
  // xterm shows a cursor held in the last column there; it is where the
  // next character goes that tells the two kinds apart.
  std::size_t colonna = s.inattesa ? s.colonne : s.colonna;
  return s.tutto() + "@" + std::to_string(s.riga) + "," + std::to_string(colonna);
}

}  // namespace

std::string resa(const std::string& dati, std::size_t colonne, std::size_t righe, bool utf8) {
  TerminaleFinto x(righe, colonne, false, utf8), r(righe, colonne, true, utf8);
  x.scrivi(dati);
  r.scrivi(dati);
  std::string a = descrivi(x), b = descrivi(r);
  return a == b ? a : "xterm: " + a + " / rxvt: " + b;
}
