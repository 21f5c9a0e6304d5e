// Data files: their names, the record line as written and as read, and the
// counting of record lines.  The file system beneath is filesystem.h; the
// counting kernels are scan.h.

#ifndef VELMORA_DATAFILE_H_
#define VELMORA_DATAFILE_H_

#include <climits>
#include <cstddef>
#include <cstdint>

#include "filesystem.h"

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
/// it durable, waiting for the file until the end of `a`; on failure the
/// file is left as it was.
bool aggiungirecord(const char* nomefile, const dipendente& d, Attesa& a);

/// Returns the number of record lines in the file open for reading at its
/// start, saturating at INT_MAX; -1 when a read fails, or when the file
/// starts with a UTF-16 byte-order mark, which makes it no text of ours.  A
/// UTF-8 byte-order mark at its start is no part of a line.  Stops reading
/// once the count reaches `limite`, and then returns `limite`.
int contodatifile(Maniglia file, int limite = INT_MAX);

/// Reads records one after another from a data file, through the shared
/// block: no counting may run while it is in use.
struct Lettore {
  Maniglia file;
  std::size_t pos, len;
  std::uint64_t letti;  // the bytes read so far: where the block in hand ends in the file
  bool primoblocco;  // the first block is still to come
  bool esaurito;     // nothing more will be read: the end, or a failed read
  bool errore;       // a read failed
  bool cercacapo;  // the white space crossed is looked through for a "\n", until one is
  bool nuldato;    // reading stopped at a NUL that other bytes follow, left as the last byte
  bool pronto;     // the first record was read while its line's end was looked for:
  bool primook;    // whether it read, and
  dipendente primo;  // what it held
};

/// Starts reading records from `file`, open for reading at its start.  A
/// UTF-8 byte-order mark there is skipped: it is no part of the first field.
/// A run of NULs that reaches the end of the file is where the file ends
/// for reading (what a power loss can leave after the last record); a NUL
/// followed by anything else is a byte like any other.
void avvialettore(Lettore& l, Maniglia file);

/// Looks for the first record line of `file`, open for reading at its
/// start, and starts `l` reading records at that line, so that every byte
/// before the first record is read once: the line ends before it only
/// here, and a first line longer than a block is read for its first record
/// while its end is looked for, reading going on after that record.
/// Returns what contodatifile(file, 1) would: 1 when there is one, 0 when
/// there is none, -1 when a read fails (or, when another record follows the
/// first before the line's end and past the block in hand, going back to
/// that record).
int cercaprimariga(Lettore& l, Maniglia file);

/// Reads the next record across white space.  False when the next three
/// fields are not a record (a missing field, a name longer than 15 bytes or
/// holding NUL, a salary that does not convert whole or is not finite) or a
/// read failed before the record was whole.
bool leggirecord(Lettore& l, dipendente& d);

/// Skips white space and tells whether nothing else is left in the file;
/// false when a read failed, since then nobody knows.
bool solospazio(Lettore& l);

#endif  // VELMORA_DATAFILE_H_
