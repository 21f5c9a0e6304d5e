// A small terminal for the unit tests: it lays out what the console layer
// writes on a grid of cells, as a terminal would, so that the line editor is
// judged on the screen it leaves, not on its bytes.  It knows what Velmora
// writes (UTF-8 text with wide characters and combining marks, CR, LF as CR
// LF, BS, tab, CUU/CUD/CUF/CUB, ED, EL, the clear-screen), and the two ways
// terminals treat the last column: xterm's, which holds the cursor there
// until the next character wraps, and rxvt's, which moves on at once.  A
// combining mark goes over the character written just before it, as
// libvterm puts it; after anything that moved the cursor it stands alone in
// the cell at the cursor.

#ifndef VELMORA_TESTS_FAKE_TERMINAL_H_
#define VELMORA_TESTS_FAKE_TERMINAL_H_

#include <cstddef>
#include <string>
#include <vector>

struct TerminaleFinto {
  std::size_t righe;
  std::size_t colonne;
  bool comerxvt;  // the cursor moves on after the last column at once
  bool utf8;      // characters are UTF-8 forms, not bytes
  std::vector<std::vector<std::string>> celle;  // "" right of a wide character
  std::size_t riga = 0;
  std::size_t colonna = 0;
  bool inattesa = false;  // xterm: the last column written, the wrap to come
  /// The cell of the character written last, while nothing has moved the
  /// cursor since: a combining mark goes over it.
  bool dopoglifo = false;
  std::size_t rigaglifo = 0;
  std::size_t colonnaglifo = 0;

  TerminaleFinto(std::size_t r, std::size_t c, bool rxvt = false, bool utf8 = true);
  /// Takes the bytes `dati`, as written to the terminal.
  void scrivi(const std::string& dati);
  /// The text of row `r`, its trailing blanks left out.
  std::string testo(std::size_t r) const;
  /// Every row down to the last that is not blank, joined by "\n".
  std::string tutto() const;
};

/// What `dati` leaves on a screen of `righe` x `colonne`: the rows as
/// TerminaleFinto::tutto gives them, then "@" and the cursor's row and column.
/// The same for both kinds of terminal, or "xterm: ... / rxvt: ..." when
/// they differ.
std::string resa(const std::string& dati, std::size_t colonne = 80, std::size_t righe = 24,
                 bool utf8 = true);

#endif  // VELMORA_TESTS_FAKE_TERMINAL_H_
