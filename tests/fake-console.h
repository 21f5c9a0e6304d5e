// A scripted console platform: the console layer's logic runs over it
// unchanged, with input arriving in pieces and output collected.

#ifndef VELMORA_TESTS_FAKE_CONSOLE_H_
#define VELMORA_TESTS_FAKE_CONSOLE_H_

#include <functional>
#include <string>
#include <vector>

/// One piece of input.  A late piece arrives a minute after the piece
/// before it: no wait of the console's with a limit sees it, only a read or
/// a wait without one.  Otherwise it arrives `dopo` milliseconds after the
/// piece before it, by the console's own clock, which moves on only as the
/// console waits for input (a wait with a limit uses it up, a read or a
/// wait that sees a piece moves the clock to its arrival) and by
/// fintotempo.
struct Pezzo {
  std::string byte;
  bool tardi = false;
  /// Before this piece comes, the job is stopped and continued (a read
  /// meets the continue), or, in a console, a Ctrl+C that is ignored breaks
  /// a line read off.
  bool ripresa = false;
  bool annullata = false;
  /// Before this piece comes, the terminal is resized to this many columns
  /// (0: it is not), and a read meets the change.
  std::size_t colonne = 0;
  long long dopo = 0;
  /// Runs once, when this piece is about to be read: what happens meanwhile
  /// in the world (time passing, another program taking a file).
  std::function<void()> prima = nullptr;
};

/// The Windows consoles, by what their line read returns when a Tab that
/// the wake-up mask names is typed with the cursor inside the line: Wine
/// inserts it at the cursor; Microsoft's classic console (Windows 10, older
/// Windows 11) writes it over the character under the cursor and returns
/// one unit more, a space; its current one (from 2024) erases what follows
/// the cursor, then appends it.  Wine's Left moves one UTF-16 unit,
/// Microsoft's one character.
enum class ConsoleWindows { kNessuna, kWine, kClassica, kAttuale };

/// How the scripted terminal behaves, beyond being one.
struct Modello {
  bool uscitaterminale = true;  // standard output is the terminal too
  bool righeacaratteri = false; // the console edits lines (a Windows console)
  unsigned char fineriga = 0x04;
  bool iutf8 = true;            // the terminal says its characters are UTF-8
  std::size_t colonne = 80;     // the terminal's size, as it tells it
  std::size_t righe = 24;
  /// Where the console edits lines: it reads a file name's line itself,
  /// as a console that completes names does.
  bool rigafile = false;
  /// With `rigafile`: the Windows console whose own line read that line
  /// goes through, Velmora's completion over it, and whose screen shows
  /// what Velmora writes and what the console echoes; the input is then
  /// keys: text, "\x1b[D" Left, "\x1b[C" Right, "\x1b[H" Home, "\x1b[F"
  /// End, "\x7f" Backspace, "\t" Tab, "\r" Enter.  kNessuna: the read
  /// hands the input over as it comes.
  ConsoleWindows windows = ConsoleWindows::kNessuna;
};

/// Restarts the console over `pezzi`, as a terminal or as a pipe.
void finta(const std::vector<Pezzo>& pezzi, bool terminale, const Modello& modello = {});

/// Restarts the console over `pezzi`, as a terminal or as a pipe, and reads
/// keys until the end of input: the keys read, each as leggitasto gives it.
std::string tastifinoallafine(const std::vector<Pezzo>& pezzi, bool terminale);

/// Moves the console's clock on by `millisecondi`, as work of Velmora's
/// own between two reads takes time.
void fintotempo(long long millisecondi);

/// Everything written to standard output so far.
const std::string& fintauscita();

/// Everything written straight to the terminal (the echo, when standard
/// output is not the terminal).
const std::string& fintoterminale();

/// What each of the console's own reads of a file name's line was given.
struct LetturaFile {
  std::size_t capacita;
  std::string prompt;
};
const std::vector<LetturaFile>& fintelettureafile();

/// The text of the Windows console's screen (with Modello::windows): its
/// rows from the top, each without the spaces that end it, up to the last
/// row that shows anything, each ended by "\n".
std::string fintoschermo();

/// How many write calls reached standard output.
int fintescritture();

/// Reads lines of `capacita` bytes (at most 63) until the end of input and
/// returns them.
std::vector<std::string> righefinoallafine(std::size_t capacita);

/// Sets the locale environment that the console will read at its start:
/// `nome` in LC_ALL, nothing in LC_CTYPE and LANG.
void fintolocale(const char* nome);

#endif  // VELMORA_TESTS_FAKE_CONSOLE_H_
