// File descriptors on POSIX systems, as the command line and the console
// both need them: waiting until one is ready, and writing a whole text to
// one, whatever flags its open file was given by the program that started
// Velmora.

#ifndef VELMORA_DESCRIPTOR_POSIX_H_
#define VELMORA_DESCRIPTOR_POSIX_H_

#include <cstddef>

/// Waits until `fd` is ready for reading, or for writing when `scrittura`,
/// for at most `millisecondi`, or for ever when negative.  True when it is;
/// false when the time ran out or the wait failed.  A signal caught meanwhile
/// does not end the wait.
bool pronto(int fd, bool scrittura, int millisecondi);

/// Writes the `n` bytes at `dati` to `fd` whole: a short write goes on with
/// the rest, a signal caught meanwhile changes nothing, and a descriptor left
/// non-blocking (EAGAIN) is waited for until it takes more.  False, with the
/// rest unwritten, when a write fails otherwise.
bool scrivitutto(int fd, const char* dati, std::size_t n);

#endif  // VELMORA_DESCRIPTOR_POSIX_H_
