// Tab in a file name's line that the console edits itself (a Windows
// console): the wake-up mask makes a Tab end the console's read wherever
// the cursor stands, the text before the Tab is completed (or the
// candidates listed under it) where the console echoed the line, and the
// next read starts from the completed text, the console's own editing kept.
// Consoles differ in what they leave after the Tab (one inserts it, one
// writes it over the character under the cursor, one erases the rest of the
// line first); what stands before it is, on each, what was typed before the
// cursor, and that is all that is kept, as the Command Prompt does.

#ifndef VELMORA_COMPLETION_CONSOLE_H_
#define VELMORA_COMPLETION_CONSOLE_H_

#include <cstddef>

#include "console-platform.h"

/// The character whose bit in the wake-up mask ends a console line read
/// when it is typed.
const char16_t kTabConsole = u'\t';

/// A cell of the console's screen buffer: its column and its row.
struct CellaConsole {
  long x = 0;
  long y = 0;
};

/// What a file name's line needs of a console that edits its lines itself.
struct ConsoleDiRighe {
  /// One read in the console's line mode, which a Tab ends as Enter does
  /// (the wake-up mask): the first `iniziali` of the `quanti` units at
  /// `dove` are the line's start, already on the screen before the cursor
  /// and kept.  Into `letti`, the units the read returned, those included.
  /// kByte with `letti` > 0, the end of input, or a read that a Ctrl+C
  /// broke off (kAnnullata).
  Letti::Tipo (*leggi)(char16_t* dove, std::size_t quanti, std::size_t iniziali,
                       std::size_t& letti) = nullptr;
  /// The cursor's cell and the screen buffer's width; false when the
  /// console does not tell them.
  bool (*cursore)(CellaConsole& cella, std::size_t& larghezza) = nullptr;
  /// Blanks at least `celle` cells from `da` on, and whatever of the
  /// console's window follows `da`, within the screen buffer; puts the
  /// cursor at `da`.
  void (*cancella)(CellaConsole da, std::size_t celle) = nullptr;
  /// Writes the `n` bytes of UTF-8 text at `dati` where the cursor is.
  void (*scrivi)(const char* dati, std::size_t n) = nullptr;
};

/// Reads the line of a file name `r` describes through the console `c`,
/// into the `quanti` units at `dove` (more than the field holds), through
/// every Tab: each completes what stands before it and drops what the read
/// returned after it, and the line goes on from the completed text.  A Tab
/// right after a Tab that left the same text, with nothing more to add,
/// lists the candidates under the line when several fit, then writes the
/// prompt line and the line again.  Returns the last read's kind; with
/// kByte, its `letti` units at `dove` (the line with its Enter, or as much
/// of it as `quanti` holds).
Letti::Tipo leggirigacompletata(const ConsoleDiRighe& c, const RigaFile& r, char16_t* dove,
                                std::size_t quanti, std::size_t& letti);

#endif  // VELMORA_COMPLETION_CONSOLE_H_
