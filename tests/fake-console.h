// A scripted console platform: the console layer's logic runs over it
// unchanged, with input arriving in pieces and output collected.

#ifndef VELMORA_TESTS_FAKE_CONSOLE_H_
#define VELMORA_TESTS_FAKE_CONSOLE_H_

#include <string>
#include <vector>

/// One piece of input.  A late piece arrives more than the key timeout after
/// the piece before it.
struct Pezzo {
  std::string byte;
  bool tardi = false;
};

/// Restarts the console over `pezzi`, as a terminal or as a pipe.
void finta(const std::vector<Pezzo>& pezzi, bool terminale);

/// Everything written to standard output so far.
const std::string& fintauscita();

/// How many write calls reached standard output.
int fintescritture();

/// How many times key mode was entered, and whether it is on now.
int fintimoditasto();
bool fintomodotasto();

#endif  // VELMORA_TESTS_FAKE_CONSOLE_H_
