// The command line.  Velmora takes no arguments: it answers the options that
// ask for its usage and its version, and refuses anything else, before the
// console starts.

#ifndef VELMORA_ARGUMENTS_H_
#define VELMORA_ARGUMENTS_H_

#include <string>
#include <vector>

/// Answers a command line that holds arguments: with `--help` or `-h` (and
/// "/?" on Windows) alone, writes the usage text to standard output; with
/// `--version` alone, the version; either way returns 0.  Any other command
/// line with arguments gets the first argument not understood named on
/// standard error, and 2.  Returns -1, having written and read nothing, when
/// there are no arguments and the menu is to run.  On Windows the arguments
/// are taken from the wide command line, not from `argv`.
int rispondiargomenti(int argc, char** argv);

// The platform half, implemented once in arguments-posix.cpp and once in
// arguments-win32.cpp.

/// The arguments after the program's name, in UTF-8.
std::vector<std::string> argomentiutf8(int argc, char** argv);

/// Writes `testo` whole to standard error when `errore`, else to standard
/// output: the bytes as they are, or its characters in a Windows console.
void scrivistandard(bool errore, const std::string& testo);

/// The platform's own help option besides `--help` and `-h`, or nullptr.
extern const char* const kAiutoPiattaforma;

/// The usage text's lines on where data files go (after "in "), on the
/// options and on where the manual is.
extern const char kCartellaPiattaforma[];
extern const char kOpzioniPiattaforma[];
extern const char kManualePiattaforma[];

#endif  // VELMORA_ARGUMENTS_H_
