// A line typed at a terminal, read through Velmora's own line editor: the
// bytes and keys of the input buffer fed to it, its echo, and the line
// drawn again when the screen is (a stop, a resize).

#ifndef VELMORA_INPUT_LINE_H_
#define VELMORA_INPUT_LINE_H_

#include "console-platform.h"
#include "field.h"
#include "input-buffer.h"

/// Reads a line typed at a terminal into `f`, through the line editor; false
/// at the end of input, whatever was typed: only Enter ends a line.
bool leggirigaeditata(Ingresso& s, Campo& f);

/// A read brought no bytes but `tipo`: after a stop (when standard output
/// is the terminal), the screen as it was and the line being read with
/// what it keeps; after a resize, the same at the new width (the plain form
/// wraps nothing and redraws nothing); after a console line read lost its
/// text to an ignored Ctrl+C, the prompt once more.
void riprendiingresso(Ingresso& s, Letti::Tipo tipo);

#endif  // VELMORA_INPUT_LINE_H_
