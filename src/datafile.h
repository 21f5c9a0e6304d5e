// Data files: their names, the record line as written and as read, the
// counting of record lines, and the file operations the menu entries need.

#ifndef VELMORA_DATAFILE_H_
#define VELMORA_DATAFILE_H_

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>

/// The most bytes of a first name or surname.
constexpr std::size_t kMaxCampo = 15;
/// The most bytes of the name of a file being created.
constexpr std::size_t kMaxNomeNuovo = 15;
/// The most bytes of a file name typed at the add, list and clear prompts.
constexpr std::size_t kMaxNomeDigitato = 18;
/// Room for a typed file name, the ".txt" suffix and the NUL.
constexpr std::size_t kNomeFile = kMaxNomeDigitato + 5;
/// Data files are read in blocks of this many bytes, into one block that
/// counting and record reading share: one of them at a time.
constexpr std::size_t kBlocco = 128 * 1024;

/// One employee record.
struct dipendente {
  char nome[kMaxCampo + 1];
  char cognome[kMaxCampo + 1];
  float stipendio;
};

/// Makes the path of a data file: `digitato` followed by ".txt".
void componinomefile(char (&nomefile)[kNomeFile], const char* digitato);

/// Writes the record line of `d` into `riga` (room for `n` bytes) and
/// returns its length, or 0 when it does not fit.
std::size_t formattarecord(char* riga, std::size_t n, const dipendente& d);

/// Appends the record line of `d` to the existing file `nomefile` and makes
/// it durable; on failure the file is left as it was.
bool aggiungirecord(const char* nomefile, const dipendente& d);

/// Counts the line ends in `p[0, n)` that close a line holding at least one
/// byte that is not part of a line end ("\n" or "\r\n").  `p[-2]` and
/// `p[-1]` must be readable and hold the two bytes before the block.
std::uint64_t contafinerighe(const unsigned char* p, std::size_t n);

/// The same count on the x86-64 baseline (SSE2) alone, whatever the CPU.
std::uint64_t contafinerighesse2(const unsigned char* p, std::size_t n);

/// Returns the number of record lines in the file open for reading at its
/// start, saturating at INT_MAX, or -1 when a read fails.  Stops reading once
/// the count reaches `limite`, and then returns `limite`.
int contodatifile(int file, int limite = INT_MAX);

/// Reads records one after another from a data file, through the shared
/// block: no counting may run while it is in use.
struct lettore {
  int file;
  std::size_t pos, len;
  bool fine;    // nothing more will be read: the end, or a failed read
  bool errore;  // a read failed
};

/// Starts reading records from `file`, open for reading at its start.
void avvialettore(lettore& l, int file);

/// Reads the next record across white space.  False when the next three
/// fields are not a record (a missing field, a name longer than 15 bytes or
/// holding NUL, a salary that does not convert whole or is not finite) or a
/// read failed before the record was whole.
bool leggirecord(lettore& l, dipendente& d);

/// Skips white space and tells whether nothing else is left in the file;
/// false when a read failed, since then nobody knows.
bool solospazio(lettore& l);

/// Index of the first byte in `p[0, n)` that is not white space (space, \t,
/// \n, \v, \f, \r), or `n` when there is none.
std::size_t saltaspazi(const unsigned char* p, std::size_t n);

/// True when the last component of `nomefile` (after the last "\\", "/" or
/// drive "X:"), up to its first "." or ":", trailing spaces and dots
/// ignored, case ignored, is a Windows device name: CON, PRN, AUX, NUL,
/// COM0-COM9, LPT0-LPT9 (and the superscript digits 1-3), CONIN$, CONOUT$.
/// On Windows such a name is never a data file.
bool nomedispositivo(const char* nomefile);

/// Sets how long adding, clearing and re-creating wait for the lock of a
/// data file that another program holds: 10 seconds unless set otherwise.
void impostaattesalucchetto(int millisecondi);

/// Calls `prova` until it returns true, every 25 ms, for at most the lock
/// wait; returns whether it did.
bool attendilucchetto(const std::function<bool()>& prova);

/// For tests: when set, an append writes only the first
/// `scritturaparziale(n)` bytes of its `n` and then fails as a short write.
extern std::size_t (*scritturaparziale)(std::size_t n);

// The file system, implemented in datafile-posix.cpp and datafile-win32.cpp.

/// True when `nomefile` is a regular file that opens for reading.
bool esistefile(const char* nomefile);

enum class presenza { assente, regolare, altro };

/// Tells what is at `nomefile`, whether or not it may be read.
presenza trovafile(const char* nomefile);

/// Creates `nomefile` empty; fails when anything of that name is there.
bool creafilevuoto(const char* nomefile);

/// Empties the existing regular file `nomefile` and makes that durable.
bool svuotafile(const char* nomefile);

/// Appends `riga` to the existing regular file `nomefile` in one write under
/// an exclusive lock and syncs it; on any failure cuts the file back.
bool appendiriga(const char* nomefile, const char* riga, std::size_t n);

/// Opens the regular file `nomefile` for reading; returns -1 on failure.
int aprilettura(const char* nomefile);

/// Reads up to `n` bytes; returns how many, 0 at the end, -1 on failure.
long leggiblocco(int file, char* dati, std::size_t n);

void chiudifile(int file);

/// The line end of the record lines this platform writes.
extern const char kFineRiga[];

#endif  // VELMORA_DATAFILE_H_
