// The scans of scan.h with SSE2, on x86: the baseline of x86-64, and of
// the 32-bit x86 builds made for it.  They give the plain loop's answer;
// VELMORA_SSE2 is defined where this build has them.

#ifndef VELMORA_SCAN_SSE2_H_
#define VELMORA_SCAN_SSE2_H_

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#define VELMORA_SSE2 1

/// contafinerighe with SSE2.
std::uint64_t contafinerighesse2(const unsigned char* p, std::size_t n);

/// saltafinerighe with SSE2.
std::size_t saltafinerighesse2(const unsigned char* p, std::size_t n);

/// saltaspazinelblocco with SSE2.
std::size_t saltaspazisse2(const unsigned char* p, std::size_t n);

/// saltaspazinelbloccofinoacapo with SSE2.
std::size_t saltaspazifinoacaposse2(const unsigned char* p, std::size_t n);
#endif

#endif  // VELMORA_SCAN_SSE2_H_
