// Runs the built velmora binary with piped input, and the screens it draws.

#ifndef VELMORA_TESTS_RUN_H_
#define VELMORA_TESTS_RUN_H_

#include <string>
#include <vector>

struct Esito {
  std::string uscita;
  int stato = -1;     // exit status, or -1 when a signal ended it
  int segnale = 0;    // the signal that ended it
};

/// The velmora binary under test.
std::string velmora();

/// The emulator that runs the target's binaries here, as words of a command:
/// empty for a native build.  VELMORA_EMULATORE, words separated by ";",
/// overrides the one the tests were built with; set empty, it means none.
std::vector<std::string> emulatore();

/// The command that runs `bin`: `prima`, then the emulator, then `bin`.
std::vector<std::string> comandoper(const std::string& bin,
                                    std::vector<std::string> prima = {});

/// Runs `comando` (velmora, through the emulator, when empty) in `cartella` with `ingresso` on
/// standard input; collects standard output, and standard error into `errori` when given.
Esito esegui(const std::string& cartella, const std::string& ingresso,
             const std::vector<std::string>& comando = {}, std::string* errori = nullptr);

/// Runs `comando` as `esegui` does (without standard error), as a program
/// that made its end of the output pipe non-blocking and reads it slowly
/// would: the pipe is full before velmora starts, and is read only after a
/// while.  `ingresso` must fit in a pipe.  Returns what came after the
/// filler.
Esito eseguilento(const std::string& cartella, const std::string& ingresso,
                  const std::vector<std::string>& comando = {});

/// Starts velmora in `cartella` with the signal `ignorato` ignored, as nohup
/// or a service manager start programs; once the menu is shown, sends it
/// that signal and then `ingresso`.
Esito eseguiignorando(const std::string& cartella, int ignorato, const std::string& ingresso);

// The screens, byte for byte: clear screen and header, the menu screen, the
// pause prompt with its line break, and the final screen with its pause.
inline const std::string kTesta =
    "\f\n\tProgramma Velmora\tTeam Velmora, 16/12/2026\n\n\tArchivio dei dipendenti\n\n";
inline const std::string kMenu = kTesta +
    "\n\n\t\tMENU'\n\n"
    "\n\t[V] Visualizza elenco dipendenti\n"
    "\n\t[A] Aggiungi dati dipendente\n"
    "\n\t[L] Crea il file che conterra' i dati\n"
    "\n\t[D] Cancella il contenuto di un file\n"
    "\n\t[E] Esci\n"
    "\n\tDigita la scelta...";
inline const std::string kPausa = "Premere un tasto per continuare . . . \n";
inline const std::string kFine = "\f\n\tProgramma terminato\n\n\t" + kPausa;

#endif  // VELMORA_TESTS_RUN_H_
