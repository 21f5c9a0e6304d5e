// A scope guard: runs a piece of code when the scope it lives in ends, by
// return or by exception, so that a file is closed or a mode comes back on
// every way out.

#ifndef VELMORA_GUARD_H_
#define VELMORA_GUARD_H_

#include <utility>

/// Runs `allafine` once, when the guard goes out of scope:
///   Guardia chiudi([&] { chiudifile(file); });
template <typename F>
class Guardia {
 public:
  explicit Guardia(F allafine) : allafine_(std::move(allafine)) {}
  ~Guardia() { allafine_(); }
  Guardia(const Guardia&) = delete;
  Guardia& operator=(const Guardia&) = delete;

 private:
  F allafine_;
};

#endif  // VELMORA_GUARD_H_
