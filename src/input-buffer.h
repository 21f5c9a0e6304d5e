// The input buffer over standard input, from which keys and lines are
// taken in order, and its rules: the end of input and where one key ends
// (what belongs to a CR and a paste's line ends: line-ends.h).  The whole
// state of the console's input is gathered here, so that starting afresh
// is one assignment.

#ifndef VELMORA_INPUT_BUFFER_H_
#define VELMORA_INPUT_BUFFER_H_

#include <chrono>
#include <cstddef>

#include "console-platform.h"
#include "editor.h"

/// How long the bytes of one key may lie apart, and how long after a CR the
/// LF may come that belongs to it.
const int kAttesaTastoMs = 50;

struct Ingresso {
  Piattaforma piattaforma;
  bool utf8 = false;          // the terminal's characters are UTF-8 forms
  char byte[64 * 1024];       // the bytes read and not yet taken
  std::size_t inpos = 0;      // next byte to take
  std::size_t inlen = 0;      // end of the bytes read
  bool finito = false;        // a read of standard input met its end
  /// Keys still owed by the repeat count of the last key the platform read.
  unsigned tastidovuti = 0;
  unsigned char tastoripetuto = 0;
  /// A CR ended a line or was a key with nothing behind it yet: an LF
  /// within kAttesaTastoMs of it belongs to it.
  bool crinattesa = false;
  std::chrono::steady_clock::time_point istantecr;
  bool incolla = false;       // between a paste's markers
  /// In a paste, after a line end or a key: the CR and LF that follow go
  /// with it.
  bool dopofine = false;
  /// The line editor's line, its view and the lines entered before it.
  Riga riga;
  Vista vista;
  Cronologia cronologia;
  bool inriga = false;        // the line editor has a line in hand
  /// The line is the name of an existing data file, of this many bytes at
  /// most: Tab completes it.
  std::size_t completa = 0;
  bool dopotab = false;       // the last key was a Tab that found candidates
  /// What a read that brought no bytes asks of the screen (a stop, a
  /// resize, a line broken off): the console's input sets it.
  void (*riprendi)(Ingresso& s, Letti::Tipo tipo) = nullptr;
};

/// The time now, as the platform measures its waits.
std::chrono::steady_clock::time_point misuraadesso(const Ingresso& s);

/// Reads more of standard input behind what the buffer holds, sending out
/// the output first unless the bytes are known to be there (not `attende`).
/// Returns false when nothing came (end of input, or no room left).
bool riempibuffer(Ingresso& s, bool attende = true);

/// True when a byte is there to take, reading for it when none is.
bool attendibyte(Ingresso& s);

/// The next byte to take, looked at and left in the buffer (the caller
/// has made sure one is there).
inline unsigned char prossimobyte(const Ingresso& s) {
  return static_cast<unsigned char>(s.byte[s.inpos]);
}

/// Takes everything left as read: the input has ended.
void chiudiingresso(Ingresso& s);

/// The length of the key at the buffer's next byte, waiting for the rest of
/// it: up to kAttesaTastoMs a byte, or as long as it takes inside a paste.
std::size_t misuratastoinarrivo(Ingresso& s);

#endif  // VELMORA_INPUT_BUFFER_H_
