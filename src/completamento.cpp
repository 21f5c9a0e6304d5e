// Provisional: replaced by the folder seam's version.
#include "completamento.h"

#include <algorithm>
#include <dirent.h>

#include "filesystem.h"

// Returns the typed text as given when the folder cannot be opened or no ".txt" file there begins
// with the part after the last "/", otherwise that folder plus the candidates' longest common
// start.
Completamento completa(const char* digitato, std::size_t n, std::size_t capacita, bool) {
  std::string t(digitato, n);
  std::size_t barra = t.rfind('/');
  std::string cartella = barra == std::string::npos ? "" : t.substr(0, barra + 1);
  std::string parte = t.substr(cartella.size());
  Completamento c{t, {}};
  DIR* d = opendir(cartella.empty() ? "." : cartella.c_str());
  if (d == nullptr) return c;
  while (dirent* e = readdir(d)) {
    std::string nome = e->d_name;
    if (nome.size() <= 4 || nome.compare(nome.size() - 4, 4, ".txt") != 0) continue;
    std::string radice = nome.substr(0, nome.size() - 4);
    if (radice.compare(0, parte.size(), parte) != 0) continue;
    // A hidden name is offered only when the typed part itself starts with "."; `radice` is never
    // empty here because the name is longer than ".txt".
    if (radice[0] == '.' && (parte.empty() || parte[0] != '.')) continue;
    // The folder and the name without ".txt" must fit the field.
    if (cartella.size() + radice.size() > capacita) continue;
    if (trovafile((cartella + nome).c_str()) != presenza::regolare) continue;
    c.nomi.push_back(radice);
  }
  closedir(d);
  std::sort(c.nomi.begin(), c.nomi.end());
  if (c.nomi.empty()) return c;
  // Shrinks to each name's agreement in turn: "conti" and "conto" leave "cont".
  std::string comune = c.nomi.front();
  for (const std::string& s : c.nomi) {
    std::size_t k = 0;
    while (k < comune.size() && k < s.size() && comune[k] == s[k]) ++k;
    comune.resize(k);
  }
  c.testo = cartella + comune;
  return c;
}

std::string elencocandidati(const std::vector<std::string>& nomi, std::size_t larghezza) {
  std::size_t largo = 0;
  for (const std::string& s : nomi) largo = std::max(largo, s.size());
  // Each name takes the widest plus 2 columns, at least one to a row: 80 columns with names of 8
  // give 8 to a row.
  std::size_t colonne = std::max<std::size_t>(1, larghezza / (largo + 2));
  std::string e;
  for (std::size_t i = 0; i < nomi.size() && i < 100; ++i) {
    e += nomi[i] + std::string(largo + 2 - nomi[i].size(), ' ');
    if ((i + 1) % colonne == 0) e += "\n";
  }
  // Past 100 names, the rest show only as "...", and the listing always ends in a newline.
  if (nomi.size() > 100) e += "...";
  if (e.empty() || e.back() != '\n') e += "\n";
  return e;
}
