// The screen side of Tab at a file-name prompt that Velmora edits itself:
// the line completed in place, or the candidates listed under it.

#ifndef VELMORA_COMPLETION_SCREEN_H_
#define VELMORA_COMPLETION_SCREEN_H_

#include "input-buffer.h"

/// Tab at a file-name prompt: at the line's end it completes the name as
/// far as the data files there agree; right after a Tab, with nothing more
/// to add, it lists them when several fit (whether or not the first Tab
/// added text), then the prompt line and the line again.  Elsewhere it does
/// nothing.
void completariga(Ingresso& s);

#endif  // VELMORA_COMPLETION_SCREEN_H_
