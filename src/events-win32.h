// The translation of a Windows console's key events into keys, for
// console-win32.cpp: which events are keys, and each key's first byte.

#ifndef VELMORA_EVENTS_WIN32_H_
#define VELMORA_EVENTS_WIN32_H_

#include <windows.h>

#include "console-platform.h"

/// The key that the event `k` is: a key with the first byte of its
/// character's UTF-8 form (0 for a key with no character, Alt+key among
/// them); the end of input (Ctrl+D, Ctrl+Z); or no key at all (a release, a
/// modifier, a dead key, an Alt+keypad digit, Ctrl+C, the first half of a
/// surrogate pair).  The repeat count is left for the caller.
Tasto tastodievento(const KEY_EVENT_RECORD& k);

/// Forgets the first half of a surrogate pair still waiting for its second.
void dimenticasurrogato();

#endif  // VELMORA_EVENTS_WIN32_H_
