// The UTF-8 rules, in one place: lead bytes and their lengths, continuation
// bytes, well-formedness, and stepping back over a character.  Used by the
// key grammar, the line editor, the filter of outside text and the Windows
// console half.

#ifndef VELMORA_UTF8_H_
#define VELMORA_UTF8_H_

#include <cstddef>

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

#endif  // VELMORA_UTF8_H_
