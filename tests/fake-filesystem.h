// The file-system calls of the unit tests: each goes to the real system
// unless a test tells it to fail, so that creations, emptyings and appends
// fail on the platform's own half, locks and permissions included.

#ifndef VELMORA_TESTS_FAKE_FILESYSTEM_H_
#define VELMORA_TESTS_FAKE_FILESYSTEM_H_

#include <atomic>
#include <cstddef>
#include <functional>

/// How the calls fail.  A test sets what it needs and puts it back with
/// `guasti = {}`.
struct Guasti {
  /// When set, runs before each write, under the lock of the append that
  /// makes it, and returns how many of the write's `n` bytes go out: fewer
  /// than `n` make the write a short one.
  std::function<std::size_t(std::size_t n)> scrittura;
  bool sincronizzazionefallisce = false;
  bool troncafallisce = false;
  /// The close is made, and reported as failed.
  bool chiusurafallisce = false;
  bool letturafallisce = false;
  bool cartellafallisce = false;  // the sync of a folder after a creation
  /// A folder's listing gives no entry's type, as a file system that
  /// says DT_UNKNOWN does: every entry must be looked at.
  bool tiposconosciuto = false;
};

extern Guasti guasti;

/// How many syncs, cuts and folder syncs were asked for, failed or not
/// (other threads append too).
extern std::atomic<int> sincronizzazioni, troncamenti, cartellesincronizzate;

#endif  // VELMORA_TESTS_FAKE_FILESYSTEM_H_
