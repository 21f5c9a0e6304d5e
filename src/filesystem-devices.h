// Windows' device names, which are never data files there.

#ifndef VELMORA_FILESYSTEM_DEVICES_H_
#define VELMORA_FILESYSTEM_DEVICES_H_

/// True when the last component of `nomefile` (after the last "\\", "/" or
/// drive "X:"), up to its first "." or ":", trailing spaces and dots
/// ignored, case ignored, is a Windows device name: CON, PRN, AUX, NUL,
/// COM0-COM9, LPT0-LPT9 (and the superscript digits 1-3), CONIN$, CONOUT$.
/// On Windows such a name is never a data file.
bool nomedispositivo(const char* nomefile);

#endif  // VELMORA_FILESYSTEM_DEVICES_H_
