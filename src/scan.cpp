// The choice among the ways a scan runs, made in one place.
//
// Each vector path works on whole groups of 64 bytes, and only the bytes
// after the last whole group go through the plain loop: a skip finds the
// byte it stops at inside its group on its own, so that any slip of a path
// shows in its answer.  Every lane of a vector answers for one byte at
// once, with no branch on the data but one test a group: the layout of a
// file never makes a path slower.  The long runs that a skip crosses (blank
// lines, "\n" or "\r\n"; spaces) it crosses faster, four groups to a test
// of their bytes against the one or two bytes that the run repeats.
//
// A "\n" counts unless the line end before it ends right before it: a "\n"
// there, or a "\r" with a "\n" before it.  Loading the block again one and
// two bytes back gives each lane its byte's two predecessors.  A byte is
// part of a line end when it is a "\n" or a "\r" with a "\n" next: loading
// one byte on gives each lane its successor.

#include "scan.h"

#include "scan-avx2.h"
#include "scan-neon.h"
#include "scan-plain.h"
#include "scan-sse2.h"

namespace {

/// The scans of one way.
struct Scansioni {
  std::uint64_t (*contafinerighe)(const unsigned char*, std::size_t);
  std::size_t (*saltafinerighe)(const unsigned char*, std::size_t);
  std::size_t (*saltaspazi)(const unsigned char*, std::size_t);
  std::size_t (*saltaspazifinoacapo)(const unsigned char*, std::size_t);
};

#ifdef VELMORA_AVX2
bool cpuavx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
#endif

/// The scans of `v` when it runs here, of the plain loop otherwise.
const Scansioni& scansionidi(Via v) {
  static const Scansioni semplici = {contafinerighesemplice, saltafinerighesemplice,
                                     saltaspazisemplice, saltaspazifinoacaposemplice};
  if (!viadisponibile(v)) return semplici;
  switch (v) {
#ifdef VELMORA_AVX2
    case Via::avx2: {
      static const Scansioni avx2 = {contafinerigheavx2, saltafinerigheavx2, saltaspaziavx2,
                                     saltaspazifinoacapoavx2};
      return avx2;
    }
#endif
#ifdef VELMORA_SSE2
    case Via::sse2: {
      static const Scansioni sse2 = {contafinerighesse2, saltafinerighesse2, saltaspazisse2,
                                     saltaspazifinoacaposse2};
      return sse2;
    }
#endif
#ifdef VELMORA_NEON
    case Via::neon: {
      static const Scansioni neon = {contafinerigheneon, saltafinerigheneon, saltaspazineon,
                                     saltaspazifinoacaponeon};
      return neon;
    }
#endif
    default:
      return semplici;
  }
}

template <bool kCapo>
std::size_t saltaspaziconvia(const unsigned char* p, std::size_t n, Via v) {
  // Between the fields of a record lies mostly one byte of white space:
  // the first few bytes are looked at one by one, before any vector, which
  // then starts again where the block does, so that a block of white space
  // is whole groups to it, with no tail a byte at a time.
  for (std::size_t i = 0; i < 4; ++i)
    if (i == n || !attraversa<kCapo>(p[i])) return i;
  const Scansioni& s = scansionidi(v);
  return (kCapo ? s.saltaspazifinoacapo : s.saltaspazi)(p, n);
}

}  // namespace

bool viadisponibile(Via v) {
  switch (v) {
    case Via::semplice:
      return true;
    case Via::sse2:
#ifdef VELMORA_SSE2
      return true;
#else
      return false;
#endif
    case Via::avx2:
#ifdef VELMORA_AVX2
      return cpuavx2();
#else
      return false;
#endif
    case Via::neon:
#ifdef VELMORA_NEON
      return true;
#else
      return false;
#endif
  }
  return false;
}

Via viamigliore() {
  static const Via migliore = viadisponibile(Via::avx2)   ? Via::avx2
                              : viadisponibile(Via::sse2) ? Via::sse2
                              : viadisponibile(Via::neon) ? Via::neon
                                                          : Via::semplice;
  return migliore;
}

std::uint64_t contafinerighe(const unsigned char* p, std::size_t n, Via v) {
  return scansionidi(v).contafinerighe(p, n);
}

std::size_t saltafinerighe(const unsigned char* p, std::size_t n, Via v) {
  return scansionidi(v).saltafinerighe(p, n);
}

std::size_t saltaspazinelblocco(const unsigned char* p, std::size_t n, Via v) {
  return saltaspaziconvia<false>(p, n, v);
}

std::size_t saltaspazinelbloccofinoacapo(const unsigned char* p, std::size_t n, Via v) {
  return saltaspaziconvia<true>(p, n, v);
}
