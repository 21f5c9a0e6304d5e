// Finding a data file's name: what completes the text typed at the
// file-name prompts of the listing, adding and clearing, from the names of
// the data files in the folder it names.

#ifndef VELMORA_COMPLETION_H_
#define VELMORA_COMPLETION_H_

#include <cstddef>
#include <string>
#include <vector>

/// The names that may follow what was typed.
struct Completamento {
  /// The text completed as far as every candidate agrees: the folder as
  /// typed, then the candidates' longest common start; equal to what was
  /// typed when nothing can be added.
  std::string testo;
  /// The candidates, without the folder and ".txt", in byte order.
  std::vector<std::string> nomi;
};

/// The data files that complete the `n` bytes of `digitato`: in the folder
/// named up to its last "/" (on Windows also "\"; the current folder when
/// none), the regular files as stat shows them (links followed; never a
/// folder or a dangling link) whose names end in ".txt" and begin with what
/// follows that "/", ".txt" left out, whose whole text (folder and name)
/// fits `capacita` bytes; names starting with "." only when what was typed
/// after the "/" does; ".txt" alone never.  Names are compared byte for
/// byte, or in any case when `senzacaso` (Windows).
Completamento completa(const char* digitato, std::size_t n, std::size_t capacita,
                       bool senzacaso);

/// The candidates as a listing under the line: in rows across a screen of
/// `larghezza` columns (0, a width unknown, as 80), each name but the last
/// of a row padded to the widest plus 2 columns, as many to a row as leave
/// its last column free (one at least), at most 100 names and then a row
/// "...", each row ending in "\n"; every name shown as outside text is (a
/// control byte, an ill-formed byte, a character that reorders the screen
/// as "?").
std::string elencocandidati(const std::vector<std::string>& nomi, std::size_t larghezza);

#endif  // VELMORA_COMPLETION_H_
