// The rule by which Velmora tells whether a terminal's characters are UTF-8.

#ifndef VELMORA_CHARSET_H_
#define VELMORA_CHARSET_H_

/// True when the terminal's characters are UTF-8: from the locale named by
/// the first set and non-empty of LC_ALL, LC_CTYPE and LANG ("UTF-8" or
/// "utf8" in any case: yes; another: no), and when none is, or it is "C" or
/// "POSIX", from the terminal's own word, `iutf8`.
bool caratteriutf8(const char* lcall, const char* lctype, const char* lang, bool iutf8);

#endif  // VELMORA_CHARSET_H_
