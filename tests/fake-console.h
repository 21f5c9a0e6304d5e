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

/// How the scripted terminal behaves, beyond being one.
struct Modello {
  bool uscitaterminale = true;  // standard output is the terminal too
  bool righeacaratteri = false; // lines are cut at character boundaries
  unsigned char fineriga = 0x04;
};

/// Restarts the console over `pezzi`, as a terminal or as a pipe.
void finta(const std::vector<Pezzo>& pezzi, bool terminale, const Modello& modello = {});

/// Everything written to standard output so far.
const std::string& fintauscita();

/// How many write calls reached standard output.
int fintescritture();

/// How many times key mode and line mode were entered, and which is on now.
int fintimoditasto();
int fintimodiriga();
bool fintomodotasto();
bool fintomodoriga();

#endif  // VELMORA_TESTS_FAKE_CONSOLE_H_
