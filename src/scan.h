// The scans over a block of a data file that decide how fast a huge file
// lists: counting the line ends that close a record line, skipping line
// ends, and skipping white space (up to the line's end, or across it).
// Each is one rule, written as a plain loop that is the reference
// (scan-plain.cpp), with vector paths that give the same answer, each in a
// file of its own: SSE2 and AVX2 on x86 (AVX2 only where the CPU has it,
// found at run time), NEON on 64-bit ARM.  scan.cpp chooses among them.

#ifndef VELMORA_SCAN_H_
#define VELMORA_SCAN_H_

#include <cstddef>
#include <cstdint>

#include "scan-plain.h"  // spazio, the rule every scan keeps

/// The ways a scan can run: the plain loop a byte at a time, or one of the
/// vector paths.
enum class Via { semplice, sse2, avx2, neon };

/// True when this build has `v` and the CPU runs it; the plain loop always.
bool viadisponibile(Via v);

/// The fastest way that runs here, chosen once.
Via viamigliore();

/// Counts the line ends in `p[0, n)` that close a line holding at least one
/// byte that is not part of a line end ("\n" or "\r\n").  `p[-2]` and
/// `p[-1]` must be readable and hold the two bytes before the block.  A way
/// that does not run here runs the plain loop.
std::uint64_t contafinerighe(const unsigned char* p, std::size_t n, Via v = viamigliore());

/// Index of the first byte in `p[0, n)` that is not part of a line end:
/// neither "\n" nor the "\r" of a "\r\n".  A "\r" at `p[n - 1]` is passed
/// over, since only the next byte tells; `n` when no byte stops the scan.
std::size_t saltafinerighe(const unsigned char* p, std::size_t n, Via v = viamigliore());

/// Index of the first byte in `p[0, n)` that is not white space, or `n`
/// when there is none.
std::size_t saltaspazinelblocco(const unsigned char* p, std::size_t n, Via v = viamigliore());

/// Index of the first byte in `p[0, n)` that is not white space or is a
/// "\n", or `n` when there is none: the skip of a reader that looks for
/// the end of the line it is in.
std::size_t saltaspazinelbloccofinoacapo(const unsigned char* p, std::size_t n,
                                         Via v = viamigliore());

#endif  // VELMORA_SCAN_H_
