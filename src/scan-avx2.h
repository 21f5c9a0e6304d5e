// The scans of scan.h with AVX2, on x86-64 built with GCC or clang: built
// beside the baseline, and run only where the CPU has it, as found at run
// time.  They give the plain loop's answer; VELMORA_AVX2 is defined where
// this build has them.

#ifndef VELMORA_SCAN_AVX2_H_
#define VELMORA_SCAN_AVX2_H_

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define VELMORA_AVX2 1

/// contafinerighe with AVX2.
std::uint64_t contafinerigheavx2(const unsigned char* p, std::size_t n);

/// saltafinerighe with AVX2.
std::size_t saltafinerigheavx2(const unsigned char* p, std::size_t n);

/// saltaspazinelblocco with AVX2.
std::size_t saltaspaziavx2(const unsigned char* p, std::size_t n);

/// saltaspazinelbloccofinoacapo with AVX2.
std::size_t saltaspazifinoacapoavx2(const unsigned char* p, std::size_t n);
#endif

#endif  // VELMORA_SCAN_AVX2_H_
