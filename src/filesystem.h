// The file system as data files need it: what a name holds, creating,
// emptying and appending under a lock between writers, reading in blocks,
// and the names in a folder.  Implemented in filesystem-posix.cpp and
// filesystem-win32.cpp over the system calls of syscalls.h; what is the
// same everywhere has files of its own: the lock wait (filesystem-wait.h),
// what an append writes (filesystem-append.h), the byte-order marks a file
// may start with (filesystem-bom.h) and device names
// (filesystem-devices.h).

#ifndef VELMORA_FILESYSTEM_H_
#define VELMORA_FILESYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "filesystem-types.h"
#include "filesystem-wait.h"

/// The line end of the record lines this platform writes.
extern const char kFineRiga[];
/// The longest line that appendiriga takes.
constexpr std::size_t kMaxRecord = 128;

/// What the operation that tests a file's existence will open it for.
enum class Uso { lettura, scrittura };

enum class Esistenza { assente, leggibile, trattenuto };

/// Whether `nomefile` is a data file, opened as `u` needs (reading; or
/// reading and writing): `leggibile` when it is a regular file that opens
/// so, or, refused for want of permission to write, for reading alone;
/// `trattenuto` when another program keeps it from being opened so
/// (Windows: opened without that sharing, or locked; POSIX: a lease, as a
/// share's server holds one for another client's oplock) until the end of
/// `a`, which makes it a data file that cannot be used; `assente`
/// otherwise.  On POSIX, where a lock never keeps a file from being opened,
/// the test is always for reading.
Esistenza esistefile(const char* nomefile, Uso u, Attesa& a);

enum class Presenza { assente, regolare, altro };

/// Tells what is at `nomefile`, whether or not it may be read.
Presenza trovafile(const char* nomefile);

/// Creates `nomefile` empty; fails when anything of that name is there.
bool creafilevuoto(const char* nomefile);

/// Empties the existing regular file `nomefile` and makes that durable,
/// waiting for its open and its lock until the end of `a`.
bool svuotafile(const char* nomefile, Attesa& a);

/// Appends the line `riga` (at most kMaxRecord bytes) to the existing regular
/// file `nomefile` in one write under an exclusive lock and syncs it; a run
/// of NULs at the file's end is cut off first, and that cut synced, and when
/// the last line then has no line end, the same write puts one first.  On
/// any failure puts the file back to the size it had under the lock, as far
/// as the file system lets it (riportadimensione).  A file that starts with a
/// UTF-16 byte-order mark, as found under the lock, is not written to.  Its
/// open and its lock wait until the end of `a`; a lock that the file system
/// refuses fails it at once.
bool appendiriga(const char* nomefile, const char* riga, std::size_t n, Attesa& a);

/// Opens the regular file `nomefile` for reading into `file`, waiting for
/// another program that holds the open up (esistefile) until the end of
/// `a`; false, with nothing left open, when it cannot.
bool aprilettura(const char* nomefile, Maniglia& file, Attesa& a);

/// Reads up to `n` bytes; returns how many, 0 at the end, -1 on failure.
long leggiblocco(Maniglia file, char* dati, std::size_t n);

/// Moves where the next read of `file` starts to `dove` bytes from its
/// start; false when it cannot.
bool spostalettura(Maniglia file, std::uint64_t dove);

void chiudifile(Maniglia file);

/// The start that the names of a folder's entries are to have: the `n`
/// bytes of `testo` (no NUL among them), byte for byte, or in any case when
/// `senzacaso`.
struct InizioVoce {
  const char* testo;
  std::size_t n;
  bool senzacaso;
};

/// False when the name `nome` (bytes, or on Windows UTF-16 units; ending in
/// 0) plainly does not begin with `v`; true when it does or may.  Bytes
/// compared byte for byte are compared whole; otherwise only ASCII is
/// compared (letters folded when in any case), and from the first unit
/// that is not ASCII on either side the rest is left to the caller's own
/// comparison.  Costs no call, so that a folder of many names that do not
/// match is gone through at the speed of the listing.
template <typename Unita>
bool puoiniziare(const Unita* nome, const InizioVoce& v) {
  const bool esatto = sizeof(Unita) == 1 && !v.senzacaso;
  for (std::size_t i = 0; i < v.n; ++i) {
    const unsigned a = static_cast<typename std::make_unsigned<Unita>::type>(nome[i]);
    const unsigned b = static_cast<unsigned char>(v.testo[i]);
    if (a == b && (a < 0x80 || esatto)) continue;
    // A name shorter than the start differs at its NUL.
    if (esatto) return false;
    if (a >= 0x80 || b >= 0x80) return true;
    auto piccola = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    if (!v.senzacaso || piccola(a) != piccola(b)) return false;
  }
  return true;
}

/// Calls `nome` with the name and type of each entry of the folder
/// `cartella` (its path as typed, ending in a separator or empty for the
/// current folder) whose name puoiniziare says may begin with `inizio`,
/// "." and ".." left out, in the order the system keeps them, with no call
/// for an entry whose name does not begin so, and no call per entry for
/// its type: POSIX's d_type, or the attributes of
/// Windows' search, where only a link or a mount point (its reparse tag) is
/// left to trovafile, so that no other reparse point, such as a cloud
/// file's placeholder, is opened, and a device name is never regular.  On
/// Windows the folder is looked up as every other name, and the names come
/// as UTF-8 (a name that is no well-formed UTF-16 is left out).  False when
/// the folder cannot be read (then only the names read before the failure
/// were given, if any).
bool leggicartella(const char* cartella, const InizioVoce& inizio,
                   const std::function<void(const char* nome, TipoVoce tipo)>& nome);

/// Where the last component of the `n` bytes of `percorso` starts: after
/// its last "/" (on Windows also "\\", or a drive "X:"); 0 when it has none.
std::size_t cercacomponente(const char* percorso, std::size_t n);

/// The character that `c` is taken for when file names are compared in
/// any case: its upper case as Windows maps it, without regard to any
/// language; on POSIX, whose names are compared byte for byte, only ASCII
/// letters are mapped.
char32_t maiuscola(char32_t c);

#ifndef _WIN32
/// Makes every lock from now on a process's record lock (F_SETLK) when
/// `si`, as on a system without open-file locks, so that tests try that
/// path; when not, a lock of the open file (F_OFD_SETLK) where the system
/// has one.  A process's record lock goes with any descriptor of its file
/// that the process closes; the program itself takes that path where the
/// system has no open-file locks, and from the first one that it refuses as
/// unknown (a Linux before 3.15) on.
void impostalucchettodiprocesso(bool si);

/// True when the locks taken are a process's record locks, which go with
/// any descriptor of the file that the process closes.
bool lucchettodiprocesso();
#endif

#ifdef _WIN32
/// The code pages in which a name that is not well-formed UTF-8 (piped
/// bytes) is looked up, in this order: the ANSI code page, then the
/// console's output and input code pages; 0 for none.
struct CodePagine {
  unsigned ansi, uscita, ingresso;
};

/// The code pages of this process (GetACP, GetConsoleOutputCP,
/// GetConsoleCP), which every function here looks names up in.
CodePagine codepaginedelprocesso();

/// Puts into `largo` (room for `n` units) the wide name that `nomefile`
/// opens as, looked up in `pagine` when it is not well-formed UTF-8: the
/// first page's form that names something there, a page whose conversion
/// fails or gives a device name passed over; when none names anything, the
/// ANSI form, or the first form there is when that cannot be had.  False
/// when there is none, or it must not be opened.
bool cercanomelargo(const char* nomefile, const CodePagine& pagine, wchar_t* largo,
                    std::size_t n);

/// What the attributes and reparse tag (`etichetta`, looked at only for a
/// reparse point) that Windows' search gives an entry tell of it: a
/// symbolic link or a mount point is left to trovafile, whatever it points
/// to; else a folder is `altro`, and anything else, any other reparse point
/// included, `regolare`.
TipoVoce tipodaattributi(unsigned long attributi, unsigned long etichetta);
#endif

#endif  // VELMORA_FILESYSTEM_H_
