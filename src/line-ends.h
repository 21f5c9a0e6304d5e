// The rules of line ends and pastes at a terminal.  Outside a paste every
// CR and every LF ends a line (or is a key), except an LF that is the very
// next byte after a CR within kAttesaTastoMs: that LF belongs to the CR.
// Inside a paste (between the markers a terminal puts around pasted text),
// the run of CR and LF right after a line end, or after a byte taken as a
// key of its own, belongs to it.

#ifndef VELMORA_LINE_ENDS_H_
#define VELMORA_LINE_ENDS_H_

#include <cstddef>

#include "input-buffer.h"

/// At the start of a read at the terminal: drops the LF that comes within
/// kAttesaTastoMs of a CR that ended a line or was a key.
void saltadopocr(Ingresso& s);

/// A CR was taken as Enter or as a key outside a paste: an LF right behind
/// it belongs to it.
void segnacr(Ingresso& s);

/// The byte `c` was a line end or a key: inside a paste the CR and LF after
/// it go with it, outside one the rule of a CR.
void dopofineriga(Ingresso& s, unsigned char c);

/// True when the byte `c` is to be dropped: in a paste, a CR or LF in the
/// run of line ends after a line end or a key.
bool saltafineincollata(Ingresso& s, unsigned char c);

/// A paste's marker at the buffer's next `k` bytes: taken, it is no key.
bool prendimarcaincolla(Ingresso& s, std::size_t k);

#endif  // VELMORA_LINE_ENDS_H_
