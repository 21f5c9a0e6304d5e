// The two scans over a block of a data file that decide how fast a huge
// file lists: counting the line ends that close a record line, and
// skipping white space.  Each is one rule, written as a plain loop, with
// SSE2 (and, for counting, AVX2) paths beside it that give the same answer.

#ifndef VELMORA_CONTA_H_
#define VELMORA_CONTA_H_

#include <cstddef>
#include <cstdint>

/// Counts the line ends in `p[0, n)` that close a line holding at least one
/// byte that is not part of a line end ("\n" or "\r\n").  `p[-2]` and
/// `p[-1]` must be readable and hold the two bytes before the block.
std::uint64_t contafinerighe(const unsigned char* p, std::size_t n);

/// The same count on the x86-64 baseline (SSE2) alone, whatever the CPU.
std::uint64_t contafinerighesse2(const unsigned char* p, std::size_t n);

/// True for the white space of a data file: space, \t, \n, \v, \f, \r.
inline bool spazio(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Index of the first byte in `p[0, n)` that is not white space, or `n`
/// when there is none.
std::size_t saltaspazi(const unsigned char* p, std::size_t n);

#endif  // VELMORA_CONTA_H_
