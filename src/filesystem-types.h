// What the headers of the file system share: an open file, and what a
// folder's listing tells of an entry.

#ifndef VELMORA_FILESYSTEM_TYPES_H_
#define VELMORA_FILESYSTEM_TYPES_H_

/// An open file: a HANDLE on Windows (spelt without pulling in
/// <windows.h>), a descriptor elsewhere.
#ifdef _WIN32
using Maniglia = void*;
#else
using Maniglia = int;
#endif

/// What a folder's listing tells of an entry without a look at the entry
/// itself: a regular file, something else (a folder, a device, a pipe), or
/// nothing sure (a link, a type the file system does not give), which
/// trovafile must then tell.
enum class TipoVoce { regolare, altro, dacontrollare };

#endif  // VELMORA_FILESYSTEM_TYPES_H_
