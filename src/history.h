// The history of the lines entered, which Up and Down bring back: the
// newest 50, in memory only.

#ifndef VELMORA_HISTORY_H_
#define VELMORA_HISTORY_H_

#include <cstddef>
#include <string>

#include "line-text.h"

const std::size_t kMaxCronologia = 50;

/// Every line entered, the oldest first.
struct Cronologia {
  std::string voci[kMaxCronologia];
  std::size_t n = 0;
};

/// Enter: the line `r` goes into the history, unless empty or the same as
/// the newest entry; past the most, the oldest goes.
void registrariga(Cronologia& c, const Riga& r);

/// Up: the entry before the one shown takes the line's place, the line
/// typed kept while an older one is shown.
void mostravoceprecedente(const Cronologia& c, Riga& r);

/// Down: the entry after the one shown, or past the newest the line typed.
void mostravocesuccessiva(const Cronologia& c, Riga& r);

/// Forgets every line entered.
void svuotacronologia(Cronologia& c);

#endif  // VELMORA_HISTORY_H_
