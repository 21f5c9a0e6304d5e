// The text of a line being edited: its bytes as typed and a cursor among
// them, the characters and words in those bytes, and the edits.  A
// character is whole: a base unit (a UTF-8 form, or one byte) with the
// combining marks after it.

#ifndef VELMORA_LINE_TEXT_H_
#define VELMORA_LINE_TEXT_H_

#include <cstddef>
#include <string>

/// The most bytes a line keeps while it is edited; more are dropped.
const std::size_t kMaxRiga = 4095;

/// A line being edited: its bytes as typed and the cursor among them.
struct Riga {
  unsigned char byte[kMaxRiga];
  std::size_t n = 0;
  std::size_t cursore = 0;     // where the next character goes: a character's start
  unsigned char iniziato[4];   // a UTF-8 form begun, not yet whole
  std::size_t niniziato = 0;
  bool letterale = false;      // the next byte is text, whatever it is
  bool utf8 = false;           // characters are UTF-8 forms, not bytes
  std::size_t voce = 0;        // the history entry shown; past the newest: the line typed
  std::string battuta;         // the line typed, kept while an older one is shown
};

/// Length of the unit at `b[i]` of the `n` bytes at `b`: a well-formed
/// UTF-8 form (when `utf8`), or one byte.
std::size_t misuraunita(const unsigned char* b, std::size_t n, std::size_t i, bool utf8);

/// True when the unit at `b[i]` is a combining mark, which goes with the
/// character before it.
bool combina(const unsigned char* b, std::size_t n, std::size_t i, bool utf8);

/// Where the character that starts at `b[i]` ends: its unit and the marks on it.
std::size_t saltacarattere(const unsigned char* b, std::size_t n, std::size_t i, bool utf8);

/// Where the character of `r` that starts at `i` ends.
std::size_t avanzacarattere(const Riga& r, std::size_t i);

/// Where the character of `r` before `k` > 0 starts.
std::size_t arretracarattere(const Riga& r, std::size_t k);

/// Where the word before `k` starts: back over spaces and tabs, then over
/// the rest up to the previous space or tab.
std::size_t arretraparola(const Riga& r, std::size_t k);

/// Where the word after `k` ends: on over spaces and tabs, then over the
/// rest up to the next space or tab.
std::size_t avanzaparola(const Riga& r, std::size_t k);

/// Inserts `k` bytes at the cursor, which goes after them and after any
/// marks that now stand on them; dropped whole when the line is full.
void inseriscibyte(Riga& r, const unsigned char* b, std::size_t k);

/// Erases the bytes from `da` to `a`; the cursor goes to `da`.
void toglibyte(Riga& r, std::size_t da, std::size_t a);

/// The UTF-8 form begun was cut short: each of its bytes is text of its own.
void scioglieforma(Riga& r);

/// Keeps the byte `c` as text at the cursor; a UTF-8 lead byte waits for
/// the rest of its form.
void accogliebyte(Riga& r, unsigned char c);

/// Takes a byte that may go on with the UTF-8 form begun: true when it did
/// (the form, once whole, is inserted; a broken one is let go byte by
/// byte); `completa` tells that the form ended, whole or not.
bool continuaforma(Riga& r, unsigned char c, bool& completa);

/// Puts `testo` in place of the line, the cursor at its end.
void mettitesto(Riga& r, const std::string& testo);

#endif  // VELMORA_LINE_TEXT_H_
