// The file-system calls of the unit tests: each goes to the real system
// unless a test tells it to fail, so that appends fail on the platform's
// own half, locks and permissions included.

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
};

extern Guasti guasti;

/// How many syncs and cuts were asked for, failed or not (other threads
/// append too).
extern std::atomic<int> sincronizzazioni, troncamenti;

#endif  // VELMORA_TESTS_FAKE_FILESYSTEM_H_
