// The scans as plain loops, a byte at a time: the reference that every
// vector path must agree with, the way that runs where none does, and the
// tail of each vector path after its last whole group of 64 bytes; and the
// white space that every scan and the record reader agree on.

#ifndef VELMORA_SCAN_PLAIN_H_
#define VELMORA_SCAN_PLAIN_H_

#include <cstddef>
#include <cstdint>

/// True for the white space of a data file: space, \t, \n, \v, \f, \r.
inline bool spazio(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// True for white space that a skip crosses: with `kCapo`, a "\n" stops it.
template <bool kCapo>
bool attraversa(unsigned char c) {
  return spazio(c) && !(kCapo && c == '\n');
}

/// The two bytes that a run of blank lines from `q` repeats, as one 16-bit
/// value with `q[0]` in its low byte: "\n\n", "\r\n" or "\n\r"; 0 when
/// `q[0]` and `q[1]` are no such pair.  A vector path crosses such a run by
/// comparing whole groups with the pair, repeated: every byte of a group
/// that repeats it is part of a line end, but for a "\r" at its very end,
/// which the byte after the run tells about.
inline std::uint16_t coppiafinerighe(const unsigned char* q) {
  const unsigned a = q[0], b = q[1];
  const bool riga = (a == '\n' && (b == '\n' || b == '\r')) || (a == '\r' && b == '\n');
  return riga ? static_cast<std::uint16_t>(a | b << 8) : 0;
}

/// True when a run of line ends crossed as coppiafinerighe says, up to
/// `p[j]` (0 < `j` <= `n`), ends in a "\r" whose next byte is there and is
/// no "\n": that "\r" is where the skip stops.
inline bool crsolo(const unsigned char* p, std::size_t j, std::size_t n) {
  return p[j - 1] == '\r' && j < n && p[j] != '\n';
}

/// contafinerighe, a byte at a time.
std::uint64_t contafinerighesemplice(const unsigned char* p, std::size_t n);

/// saltafinerighe, a byte at a time.
std::size_t saltafinerighesemplice(const unsigned char* p, std::size_t n);

/// saltaspazinelblocco, a byte at a time.
std::size_t saltaspazisemplice(const unsigned char* p, std::size_t n);

/// saltaspazinelbloccofinoacapo, a byte at a time.
std::size_t saltaspazifinoacaposemplice(const unsigned char* p, std::size_t n);

/// The plain skip of white space, with `kCapo` the one that a "\n" stops.
template <bool kCapo>
std::size_t saltasemplice(const unsigned char* p, std::size_t n) {
  return kCapo ? saltaspazifinoacaposemplice(p, n) : saltaspazisemplice(p, n);
}

#endif  // VELMORA_SCAN_PLAIN_H_
