// The scans of scan.h with NEON, on 64-bit ARM.  They give the plain
// loop's answer; VELMORA_NEON is defined where this build has them.

#ifndef VELMORA_SCAN_NEON_H_
#define VELMORA_SCAN_NEON_H_

#include <cstddef>
#include <cstdint>

#if defined(__aarch64__) && defined(__ARM_NEON)
#define VELMORA_NEON 1

/// contafinerighe with NEON.
std::uint64_t contafinerigheneon(const unsigned char* p, std::size_t n);

/// saltafinerighe with NEON.
std::size_t saltafinerigheneon(const unsigned char* p, std::size_t n);

/// saltaspazinelblocco with NEON.
std::size_t saltaspazineon(const unsigned char* p, std::size_t n);

/// saltaspazinelbloccofinoacapo with NEON.
std::size_t saltaspazifinoacaponeon(const unsigned char* p, std::size_t n);
#endif

#endif  // VELMORA_SCAN_NEON_H_
