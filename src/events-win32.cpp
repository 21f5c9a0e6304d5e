// Key events of a Windows console as keys: what a keyboard sends through
// ReadConsoleInputW, with modifiers, dead keys, Alt+keypad entries and
// characters beyond the first UTF-16 plane in two events.

#include "events-win32.h"

namespace {

/// The high surrogate of a character whose low half is the next event.
wchar_t altotasto = 0;

Tasto nessuno() { return Tasto{}; }

Tasto tasto(unsigned char primo) {
  Tasto t;
  t.tipo = Tasto::kTasto;
  t.primo = primo;
  return t;
}

bool modificatore(WORD vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL:
    case VK_LMENU: case VK_RMENU: case VK_LWIN: case VK_RWIN:
    case VK_CAPITAL: case VK_NUMLOCK: case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

/// A keypad key, in either state of Num Lock.
bool tastierino(WORD vk, DWORD stato) {
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return true;
  if (stato & ENHANCED_KEY) return false;  // the arrow and editing keys apart
  switch (vk) {
    case VK_INSERT: case VK_END: case VK_DOWN: case VK_NEXT: case VK_LEFT:
    case VK_CLEAR: case VK_RIGHT: case VK_HOME: case VK_UP: case VK_PRIOR:
      return true;
    default:
      return false;
  }
}

/// A key-down with no character that only prepares one: a digit of an
/// Alt+keypad entry (its character comes on the release of Alt), or a dead
/// key (its character comes with the next key).
bool preparacarattere(const KEY_EVENT_RECORD& k) {
  WORD vk = k.wVirtualKeyCode;
  bool alt = (k.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  if (alt && tastierino(vk, k.dwControlKeyState)) return true;
  return (vk >= VK_OEM_1 && vk <= VK_OEM_3) || (vk >= VK_OEM_4 && vk <= VK_OEM_8) ||
         vk == VK_OEM_102;
}

/// The key of the character `c`, whose two surrogate halves come as two
/// events: the first byte of its UTF-8 form.
Tasto primobyte(wchar_t c) {
  if (IS_HIGH_SURROGATE(c)) {
    altotasto = c;
    return nessuno();
  }
  wchar_t coppia[2] = {c, 0};
  int n = 1;
  if (IS_LOW_SURROGATE(c) && altotasto != 0) {
    coppia[0] = altotasto;
    coppia[1] = c;
    n = 2;
  }
  altotasto = 0;
  char utf8[4];  // a lone surrogate becomes U+FFFD
  if (WideCharToMultiByte(CP_UTF8, 0, coppia, n, utf8, sizeof utf8, nullptr, nullptr) <= 0)
    return nessuno();
  return tasto(static_cast<unsigned char>(utf8[0]));
}

Tasto tastodicarattere(wchar_t c) {
  if (c == 0x04 || c == 0x1A) {  // Ctrl+D, Ctrl+Z: the end of input
    Tasto t;
    t.tipo = Tasto::kFine;
    return t;
  }
  // Ctrl+C that reached the input anyway: the control handler ends Velmora,
  // or Ctrl+C is ignored; either way no key.
  if (c == 0x03) return nessuno();
  return primobyte(c);
}

}  // namespace

Tasto tastodievento(const KEY_EVENT_RECORD& k) {
  wchar_t c = k.uChar.UnicodeChar;
  if (!k.bKeyDown) return k.wVirtualKeyCode == VK_MENU && c != 0 ? tastodicarattere(c) : nessuno();
  if (modificatore(k.wVirtualKeyCode) || k.wVirtualKeyCode == VK_CANCEL) return nessuno();
  if (c == 0) return preparacarattere(k) ? nessuno() : tasto(0);
  const DWORD alt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
  const DWORD ctrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
  // Alt+key names nothing, as in a terminal, where Alt prefixes the key with
  // ESC.  AltGr, which types characters, comes as Ctrl+Alt.
  if ((k.dwControlKeyState & alt) && !(k.dwControlKeyState & ctrl)) return tasto(0);
  return tastodicarattere(c);
}

void dimenticasurrogato() { altotasto = 0; }
