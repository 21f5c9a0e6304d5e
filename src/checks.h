// The checks that a typed entry must pass before it is used.  Each returns
// 0 when the entry is accepted and 1 when it is refused, and writes its own
// message when it refuses, so that the caller only has to ask again.

#ifndef VELMORA_CHECKS_H_
#define VELMORA_CHECKS_H_

/// Checks a first name or surname: at most 15 letters, spaces and
/// apostrophes.  On success every space in `testo` has become an underscore.
int controllocaratteri(char* testo);

/// Checks the typed text of a salary: digits and points only.
int controllonumeri(const char* testo);

/// Checks a file name typed at creation: letters, digits, spaces and points.
int controllanomefile(const char* testo);

#endif  // VELMORA_CHECKS_H_
