// The UTF-8 rules, in one place: lead bytes and their lengths, continuation
// bytes, well-formedness, stepping back over a character, and what a
// character is on the screen (its columns, a combining mark, a character
// that reorders text), and the UTF-16 form a Windows console reads.  Used by
// the key grammar, the line editor, the filter of outside text and the
// console that edits its lines itself.

#ifndef VELMORA_UTF8_H_
#define VELMORA_UTF8_H_

#include <cstddef>
#include <string>

/// True for a byte that can only continue a UTF-8 form (80-BF).
inline bool continuazione(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

/// How many bytes the UTF-8 form led by `c` has beyond it; 0 for a byte that
/// leads none (ASCII, a continuation byte, C0, C1, F5-FF).
inline std::size_t seguitiutf8(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return 1;
  if (c >= 0xE0 && c <= 0xEF) return 2;
  if (c >= 0xF0 && c <= 0xF4) return 3;
  return 0;
}

/// Length of the well-formed UTF-8 form of one non-ASCII character at the
/// `n` bytes from `p`; 0 when there is none (ill-formed, overlong, a
/// surrogate, past U+10FFFF, or cut short by the end).
inline std::size_t lunghezzautf8(const unsigned char* p, std::size_t n) {
  std::size_t seguiti = n > 0 ? seguitiutf8(p[0]) : 0;
  if (seguiti == 0 || seguiti >= n) return 0;
  unsigned char min = 0x80, max = 0xBF;  // range of the second byte
  if (p[0] == 0xE0) min = 0xA0;
  if (p[0] == 0xED) max = 0x9F;
  if (p[0] == 0xF0) min = 0x90;
  if (p[0] == 0xF4) max = 0x8F;
  if (p[1] < min || p[1] > max) return 0;
  for (std::size_t i = 2; i <= seguiti; ++i)
    if (!continuazione(p[i])) return 0;
  return seguiti + 1;
}

/// Where the last character of the `n` bytes at `t` starts: at its lead
/// byte when they end inside a UTF-8 form, whole or begun, led there;
/// otherwise at the last byte.  `n` must not be 0.
inline std::size_t inizioultimo(const unsigned char* t, std::size_t n) {
  std::size_t ultimo = n - 1;
  std::size_t j = ultimo;  // back over at most three continuation bytes
  while (j > 0 && ultimo - j < 3 && continuazione(t[j])) --j;
  return j < ultimo && seguitiutf8(t[j]) >= ultimo - j ? j : ultimo;
}

/// True when the `n` bytes at `t` end inside a UTF-8 form that needs more.
inline bool troncatoutf8(const unsigned char* t, std::size_t n) {
  if (n == 0) return false;
  std::size_t k = inizioultimo(t, n);
  return seguitiutf8(t[k]) > n - k - 1;
}

/// The code point of the well-formed UTF-8 form of `n` bytes at `p`, as
/// lunghezzautf8 measured it.
inline char32_t puntoutf8(const unsigned char* p, std::size_t n) {
  char32_t c = n == 2 ? p[0] & 0x1F : n == 3 ? p[0] & 0x0F : p[0] & 0x07;
  for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (p[i] & 0x3F);
  return c;
}

/// Appends the UTF-8 form of the code point `c` (at most U+10FFFF, no
/// surrogate) to `t`.
inline void aggiungiutf8(std::string& t, char32_t c) {
  if (c < 0x80) {
    t += static_cast<char>(c);
    return;
  }
  std::size_t seguiti = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  static const unsigned char kGuida[] = {0, 0xC0, 0xE0, 0xF0};
  t += static_cast<char>(kGuida[seguiti] | (c >> (6 * seguiti)));
  for (std::size_t i = seguiti; i > 0; --i)
    t += static_cast<char>(0x80 | ((c >> (6 * (i - 1))) & 0x3F));
}

/// True for the first and for the second half of a UTF-16 surrogate pair.
inline bool altosurrogato(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool bassosurrogato(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

/// The UTF-8 form of the `n` UTF-16 units at `u`, as a console gives
/// characters: half a surrogate pair alone is U+FFFD.
inline std::string utf8da16(const char16_t* u, std::size_t n) {
  std::string t;
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = u[i];
    if (altosurrogato(u[i]) && i + 1 < n && bassosurrogato(u[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (altosurrogato(u[i]) || bassosurrogato(u[i])) {
      c = 0xFFFD;
    }
    aggiungiutf8(t, c);
  }
  return t;
}

/// The UTF-16 form of the UTF-8 text `t`: a byte that is not part of a
/// well-formed character is U+FFFD.
inline std::u16string utf16da8(const std::string& t) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(t.data());
  std::u16string u;
  for (std::size_t i = 0; i < t.size();) {
    std::size_t k = p[i] < 0x80 ? 1 : lunghezzautf8(p + i, t.size() - i);
    char32_t c = k == 1 ? p[i] : k > 1 ? puntoutf8(p + i, k) : 0xFFFD;
    i += k > 0 ? k : 1;
    if (c >= 0x10000) {
      u += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      u += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      u += static_cast<char16_t>(c);
    }
  }
  return u;
}

/// True when `c` is in one of the ranges [da, a] of `intervalli`.
template <std::size_t N>
bool inintervalli(char32_t c, const char32_t (&intervalli)[N][2]) {
  for (const auto& i : intervalli)
    if (c >= i[0] && c <= i[1]) return true;
  return false;
}

/// A combining mark: shown over the character before it, in no column of
/// its own.
inline bool combinante(char32_t c) {
  static const char32_t kSegni[][2] = {
      {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};
  return inintervalli(c, kSegni);
}

/// A character that terminals show two columns wide.
inline bool largo(char32_t c) {
  static const char32_t kLarghi[][2] = {
      {0x1100, 0x115F},   {0x2E80, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
      {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
      {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};
  return inintervalli(c, kLarghi);
}

/// The columns a character takes on a terminal's screen: 0 for a combining
/// mark, 2 for a wide character, 1 otherwise.
inline std::size_t colonnedi(char32_t c) { return combinante(c) ? 0 : largo(c) ? 2 : 1; }

/// A character that reorders the text after it on a screen, or a C1
/// control: never shown as it is.
inline bool nascosto(char32_t c) {
  static const char32_t kNascosti[][2] = {
      {0x0080, 0x009F}, {0x061C, 0x061C}, {0x200E, 0x200F}, {0x202A, 0x202E}, {0x2066, 0x2069}};
  return inintervalli(c, kNascosti);
}

/// Measures the next piece of text from outside Velmora, at the `n` > 0
/// bytes from `p`, as it may reach a screen: one printable ASCII byte, or one
/// well-formed UTF-8 character, shown as they are (`mostrabile`); or what
/// shows as one "?" instead: a control byte, a C1 control, a character that
/// reorders the text after it, or one byte that is not part of a
/// well-formed UTF-8 character.  Returns the piece's length.
inline std::size_t pezzoesterno(const unsigned char* p, std::size_t n, bool& mostrabile) {
  if (*p >= 0x20 && *p < 0x7F) {
    mostrabile = true;
    return 1;
  }
  std::size_t k = lunghezzautf8(p, n);
  mostrabile = k > 1 && !nascosto(puntoutf8(p, k));
  return k > 0 ? k : 1;
}

/// The `n` bytes at `testo`, from outside Velmora, as they may be shown:
/// each piece that pezzoesterno says may not be shown is one "?".
inline std::string testoesterno(const char* testo, std::size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(testo);
  std::string t;
  for (std::size_t i = 0; i < n;) {
    bool mostrabile;
    std::size_t k = pezzoesterno(p + i, n - i, mostrabile);
    if (mostrabile) t.append(testo + i, k);
    else t += '?';
    i += k;
  }
  return t;
}

#endif  // VELMORA_UTF8_H_
