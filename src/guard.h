// A scope guard: runs a piece of code when the scope it lives in ends, by
// return or by exception, so that a file is closed or a mode comes back on
// every way out.

#ifndef VELMORA_GUARD_H_
#define VELMORA_GUARD_H_

#include <utility>

/// Runs `allafine` once, when the guard goes out of scope:
///   guardia chiudi([&] { chiudifile(file); });
template <typename F>
class guardia {
 public:
  explicit guardia(F allafine) : allafine_(std::move(allafine)) {}
  ~guardia() { allafine_(); }
  guardia(const guardia&) = delete;
  guardia& operator=(const guardia&) = delete;

 private:
  F allafine_;
};

#endif  // VELMORA_GUARD_H_
