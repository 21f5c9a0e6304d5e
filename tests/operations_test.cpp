// Each menu entry in piped sessions of the built binary: the whole output
// and the files left behind, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "run.h"
#include "tempdir.h"

namespace {

using File = std::map<std::string, std::string>;
// Marker used in `prima` and `dopo`: in `prima`, a name with this content is created as a
// directory instead of a file. No real file content in a case may equal either marker.
const char kCartella[] = "<dir>";
// Expected content in `dopo` for a name the session must not leave behind. The check compares it
// with what `dir.leggi` returns, so that helper must report an absent file with this same text.
const char kMancante[] = "<missing>";

// The same screen follows the add, list and empty prompts when the named file is absent. In
// Aggiungi it also appears when the name is a directory.
const std::string kNonTrovato = "\n\n\t!!Attenzione. File non trovato!!\n\n\t";
// Starts with a tab but ends with a bare newline. In Crea cases the expected text adds a lone "\t"
// after each one; in Aggiungi the refused field's own prompt comes next instead.
const std::string kCaratteri = "\t!!Ci sono caratteri non consentiti.Ripeti!!\n";
// The whole create screen up to the name prompt. Every Crea case starts with it, and each later
// create in the same session repeats it after kMenu.
const std::string kCrea = kTesta +
    "\n\tCreazione del file....\n\n\n\tInserisci un nome per il file (max 14 caratteri) :\n\n\t";
// Names dati.txt only, so cases that create other names spell the line out with their own name.
const std::string kCreato = "\n\tFile - dati.txt - creato correttamente \n\n\t";
// Asked only when the file already exists. RicreaSi shows an upper-case S recreating it, while
// RicreaNoOAltroTasto shows that both 'n' and a bare newline cancel.
const std::string kEsiste =
    "\n\tATTENZIONE!!\n\n\tIl file - dati.txt - esiste gia', se si continua con la creazione\n"
    "\til contenuto del vecchio file verra cancellatto\n\tcontinuare (s / n) ?";
// The typed name gets .txt added, so "dati" reaches dati.txt, as the `dopo` of each Aggiungi case
// shows.
const std::string kAggiungi = kTesta + "\n\n\tInserisci il nome del file a cui aggiungere i dati : ";
// Shown once per employee, so a session adding two records shows it twice, each time followed by
// kCampi.
const std::string kDati = kTesta + "\n\n\tDati dipendente \n\n";
// The three prompts run together because piped input is not echoed. A refused field repeats only
// its own prompt, as RifiutiEPoiDue shows.
const std::string kCampi = "\tNome : \tCognome : \tStipendio : ";
// Asked after each stored record: 's' starts another kDati screen and 'n' returns to the menu.
const std::string kAltro = "\n\n\tVuoi inserire i dati di unaltro dipendente (s / n)?";
const std::string kElenco = kTesta + "\n\n\tInserisci il nome del file che contiene i dati : ";
// Shown when no record line is found: a file of only blank lines, only a UTF-8 mark, only NULs, or
// one line without a line end followed by NULs.
const std::string kNessunDato = "\n\n\tIl file non contiene nessun dato!!\n\n\t";
// Shown when a line cannot be read as a record. It redraws kTesta, unlike kNonLeggibili, and ends
// the listing without kTerminato.
const std::string kIlleggibile = kTesta + "\n\n\t!!Dati del file non leggibili!!\n\n\t";
// Closes a listing of dati.txt; listings of other files carry their own name in this line.
const std::string kTerminato = "\n\n\tElenco del file - dati.txt - terminato\n\n\t";
const std::string kSvuota = kTesta +
    "\n\n\tCancellazione contenuto del file\n\n\tInserisci il nome del file da svuotare : ";
// Ends with neither a question mark nor a newline. In Cancella only 's' or 'S' empties the file
// and 'n' cancels; other keys such as 'x', a newline or '1' are skipped without any output.
const std::string kAvviso =
    "\n\n\t!!ATTENZIONE. Se si continua con questa operazione il contenuto"
    "\n\tdel file andra perso. Continuare (s / n)";

// Builds one record screen of a listing: the header, the three fields as read, and the s/m prompt.
// `stipendio` is the text the program shows, not what the file holds: the cases expect 12.50 as
// "12.5", 7.00 as "7", 12345.67 as "12345.7" and 1000000.00 as "1e+06", which is six significant
// digits.
std::string scheda(const std::string& nome, const std::string& cognome,
                   const std::string& stipendio) {
  return kTesta + "\n\n\tDati dipendente \n\n\tNome :\t\t" + nome + "\n\tCognome :\t" + cognome +
         "\n\tStipendio :\t" + stipendio +
         "\n\n\n\tPremi [s] per visualizzare i dati del dipendente successivo"
         "\n\t      [m] per tornare al menu' principale";
}

// One piped session: the files set up beforehand, the bytes fed to standard input, the expected
// output, and the files checked afterwards.
struct Caso {
  // Becomes the parameter part of the test's name through `nome`, so it must be unique within its
  // instantiation.
  const char* nome;
  // Maps file name to content, written into the temporary directory before the run; kCartella
  // makes a directory instead.
  File prima;
  // Everything the program reads, in order. Entry letters, answers and pause keys all come from
  // this one string, and a case may end it mid-question to test what happens at end of input.
  std::string ingresso;
  // The test wraps it as kMenu + uscita + kFine, so it must list every menu after the first but
  // neither of the two ends.
  std::string uscita;  // between the first menu and the final screen
  // Only the names listed are checked, so an empty map checks no file at all; kMancante asks that
  // a name be absent.
  File dopo;
};

class Operazioni : public testing::TestWithParam<Caso> {};

// Runs the built binary once per case in a fresh directory, then checks the exact output, exit
// status 0 and the listed files.
TEST_P(Operazioni, SchermiEFile) {
  const Caso& c = GetParam();
  // Gives each case a directory of its own, so files from one case never reach another.
  CartellaTemporanea dir;
  for (const auto& [nome, contenuto] : c.prima) {
    if (contenuto == kCartella) std::filesystem::create_directory(dir.file(nome));
    else dir.scrivi(nome, contenuto);
  }
  // esegui from run.h starts the program in that directory with `c.ingresso` as its input.
  Esito e = esegui(dir.percorso(), c.ingresso);
  // Compares the whole output byte for byte, so any change of spacing, tab or wording on any
  // screen fails the case.
  EXPECT_EQ(e.uscita, kMenu + c.uscita + kFine);
  // Expects exit status 0 even in cases whose input ends mid-question.
  EXPECT_EQ(e.stato, 0);
  // Streaming `nome` into the failure message tells which file differed.
  for (const auto& [nome, contenuto] : c.dopo) EXPECT_EQ(dir.leggi(nome), contenuto) << nome;
}

std::string nome(const testing::TestParamInfo<Caso>& i) { return i.param.nome; }

// One stored record; listings show its salary of 1.00 as "1".
const std::string kUno = "Anna Rossi 1.00\n";

// Names of 16 and 21 letters are too long, "a/b" and "dati_2" are refused for their characters, 15
// letters are accepted, and the 16-letter file is never made. An empty name gives ".txt", and
// "dati 2.txt" gets a second ".txt". A directory under the name makes creation fail. Input ending
// at the overwrite question leaves the old file; input ending at the name prompt creates nothing.
INSTANTIATE_TEST_SUITE_P(
    Crea, Operazioni,
    testing::Values(
        Caso{"Nuovo", {}, "ldati\nxe", kCrea + kCreato + kPausa + kMenu, {{"dati.txt", ""}}},
        Caso{"NomiRifiutati",
             {},
             "labcdefghijklmnop\nabcdefghijklmnopqrstu\na/b\ndati_2\nabcdefghijklmno\nxe",
             kCrea + "\n\tAttenzione,nome file troppo lungo. Ripeti!!\n" +
                 "\n\tAttenzione,nome file troppo lungo. Ripeti!!\n" + kCaratteri + "\t" +
                 kCaratteri + "\t" + "\n\tFile - abcdefghijklmno.txt - creato correttamente \n\n\t" +
                 kPausa + kMenu,
             {{"abcdefghijklmno.txt", ""}, {"abcdefghijklmnop.txt", kMancante}}},
        Caso{"NomeVuotoEConSpazio",
             {},
             "l\nxldati 2.txt\nxe",
             kCrea + "\n\tFile - .txt - creato correttamente \n\n\t" + kPausa + kMenu + kCrea +
                 "\n\tFile - dati 2.txt.txt - creato correttamente \n\n\t" + kPausa + kMenu,
             {{".txt", ""}, {"dati 2.txt.txt", ""}}},
        Caso{"RicreaSi",
             {{"dati.txt", kUno}},
             "ldati\nSxe",
             kCrea + kEsiste + "\n\tIl file - dati.txt - e' stato ricreato \n\n\t" + kPausa + kMenu,
             {{"dati.txt", ""}}},
        Caso{"RicreaNoOAltroTasto",
             {{"dati.txt", kUno}},
             "ldati\nnxldati\n\nxe",
             kCrea + kEsiste + "\n\tCreazione annullata...\n\n\t" + kPausa + kMenu + kCrea +
                 kEsiste + "\n\tCreazione annullata...\n\n\t" + kPausa + kMenu,
             {{"dati.txt", kUno}}},
        Caso{"SuUnaCartella",
             {{"dati.txt", kCartella}},
             "ldati\nxe",
             kCrea + "\n\tErrore nella creazione del file!!\n\n\t" + kPausa + kMenu,
             {}},
        Caso{"FineAllaDomanda", {{"dati.txt", kUno}}, "ldati\n", kCrea + kEsiste, {{"dati.txt", kUno}}},
        Caso{"FineAlNome", {}, "l", kCrea, {{".txt", kMancante}}}),
    nome);

// A name typed as "De Luca" is stored with an underscore, and salaries are stored with two
// decimals. RifiutiEPoiDue refuses an empty name, 16 letters, a hyphen and "12,50"; it accepts 15
// letters and an apostrophe, and stores an empty salary as 0.00. "1.2.3" stores 1.20, and 16777217
// = 2^24 + 1 stores 16777216.00, the nearest value a 32-bit float holds. Input ending at the
// salary prompt writes nothing, but a final "1" with no line end is still stored.
INSTANTIATE_TEST_SUITE_P(
    Aggiungi, Operazioni,
    testing::Values(
        Caso{"FileMancante",
             {},
             "adati\nxe",
             kAggiungi + kNonTrovato + kPausa + kMenu,
             {{"dati.txt", kMancante}}},
        Caso{"SuUnaCartella", {{"dati.txt", kCartella}}, "adati\nxe",
             kAggiungi + kNonTrovato + kPausa + kMenu, {}},
        Caso{"Uno",
             {{"dati.txt", ""}},
             "adati\nAnna\nDe Luca\n12.5\nne",
             kAggiungi + kDati + kCampi + kAltro + kMenu,
             {{"dati.txt", "Anna De_Luca 12.50\n"}}},
        Caso{"RifiutiEPoiDue",
             {{"dati.txt", kUno}},
             "adati\n\nAbcdefghijklmnop\nAbcdefghijklmno\nDe-Luca\nDe Luca\n12,50\n\n"
             "sD'Angelo\nBianchi\n100\nxe",
             kAggiungi + kDati + "\tNome : \t!!Nome/cognome mancante.Ripeti!!\n" +
                 "\tNome : \t!!Lunghezza nome/cognome troppo lunga.Ripeti!!\n" + "\tNome : " +
                 "\tCognome : " + kCaratteri + "\tCognome : " + "\tStipendio : " + kCaratteri +
                 "\tStipendio : " + kAltro + kDati + kCampi + kAltro + kMenu,
             {{"dati.txt", kUno + "Abcdefghijklmno De_Luca 0.00\nD'Angelo Bianchi 100.00\n"}}},
        Caso{"NumeriComeAtof",
             {{"dati.txt", ""}},
             "adati\nA\nB\n1.2.3\nsC\nD\n16777217\nne",
             kAggiungi + kDati + kCampi + kAltro + kDati + kCampi + kAltro + kMenu,
             {{"dati.txt", "A B 1.20\nC D 16777216.00\n"}}},
        Caso{"FineNelloStipendio",
             {{"dati.txt", ""}},
             "adati\nAnna\nRossi\n",
             kAggiungi + kDati + kCampi,
             {{"dati.txt", ""}}},
        Caso{"FineDopoUnRecord",
             {{"dati.txt", ""}},
             "adati\nAnna\nRossi\n1",
             kAggiungi + kDati + kCampi + kAltro,
             {{"dati.txt", kUno}}}),
    nome);

// Files other programs leave without a line end after the last line: the
// record added goes after one, and every record lists.
const std::string kAggiungiUgoEElenca = "adati\nUgo\nNeri\n3\nnvdati\nsssxe";
// The common start of each session fed kAggiungiUgoEElenca: adding Ugo Neri, back at the menu,
// then the list prompt.
const std::string kUgoAggiunto = kAggiungi + kDati + kCampi + kAltro + kMenu + kElenco;
// The end of a listing, its pause, and the menu that the next key brings back.
const std::string kElencoFinito = kTerminato + kPausa + kMenu;

// Any key ends the pause, and each unknown key at the menu draws it again. With
// kAggiungiUgoEElenca, one record leaves the last 's' and the 'x' at the menu, giving two extra
// kMenu; two records leave one extra, and three leave none. A last line without a line end gets
// "\n" before the new record. Line ends already in the file (CRLF or a bare CR) stay as they are,
// and a file ending in CR gets "\n" right after it.
INSTANTIATE_TEST_SUITE_P(
    AggiungiSenzaFineRiga, Operazioni,
    testing::Values(
        Caso{"Vuoto", {{"dati.txt", ""}}, kAggiungiUgoEElenca,
             kUgoAggiunto + scheda("Ugo", "Neri", "3") + kElencoFinito + kMenu + kMenu,
             {{"dati.txt", "Ugo Neri 3.00\n"}}},
        Caso{"UnRecord", {{"dati.txt", "Anna Rossi 1.00"}}, kAggiungiUgoEElenca,
             kUgoAggiunto + scheda("Anna", "Rossi", "1") + scheda("Ugo", "Neri", "3") +
                 kElencoFinito + kMenu,
             {{"dati.txt", "Anna Rossi 1.00\nUgo Neri 3.00\n"}}},
        Caso{"Lf", {{"dati.txt", "Anna Rossi 1.00\nLuca Bianchi 3.50"}}, kAggiungiUgoEElenca,
             kUgoAggiunto + scheda("Anna", "Rossi", "1") + scheda("Luca", "Bianchi", "3.5") +
                 scheda("Ugo", "Neri", "3") + kElencoFinito,
             {{"dati.txt", "Anna Rossi 1.00\nLuca Bianchi 3.50\nUgo Neri 3.00\n"}}},
        Caso{"Crlf", {{"dati.txt", "Anna Rossi 1.00\r\nLuca Bianchi 3.50"}}, kAggiungiUgoEElenca,
             kUgoAggiunto + scheda("Anna", "Rossi", "1") + scheda("Luca", "Bianchi", "3.5") +
                 scheda("Ugo", "Neri", "3") + kElencoFinito,
             {{"dati.txt", "Anna Rossi 1.00\r\nLuca Bianchi 3.50\nUgo Neri 3.00\n"}}},
        Caso{"Cr", {{"dati.txt", "Anna Rossi 1.00\rLuca Bianchi 3.50"}}, kAggiungiUgoEElenca,
             kUgoAggiunto + scheda("Anna", "Rossi", "1") + scheda("Luca", "Bianchi", "3.5") +
                 scheda("Ugo", "Neri", "3") + kElencoFinito,
             {{"dati.txt", "Anna Rossi 1.00\rLuca Bianchi 3.50\nUgo Neri 3.00\n"}}},
        Caso{"FinisceConCr", {{"dati.txt", "Anna Rossi 1.00\rLuca Bianchi 3.50\r"}},
             kAggiungiUgoEElenca,
             kUgoAggiunto + scheda("Anna", "Rossi", "1") + scheda("Luca", "Bianchi", "3.5") +
                 scheda("Ugo", "Neri", "3") + kElencoFinito,
             {{"dati.txt", "Anna Rossi 1.00\rLuca Bianchi 3.50\r\nUgo Neri 3.00\n"}}}),
    nome);

// Three records whose salaries list as "7", "12345.7" and "1e+06".
const std::string kTre = "a b 7.00\nc d 12345.67\ne f 1000000.00\n";

// 'S' and 's' both move on, any key on the last record ends the listing, and 'm' on the first also
// ends it with kTerminato. CRLF and blank lines are skipped. A typed 26-letter name opens only its
// first 18 letters. A 17-letter field or a 4097-byte salary makes a line unreadable, while 4096
// bytes is read. Control bytes and the multi-byte sequences here show as one '?' each, in records
// and in the echoed name. The split literals end each hex escape before a following hex digit.
INSTANTIATE_TEST_SUITE_P(
    Visualizza, Operazioni,
    testing::Values(
        Caso{"FileMancante", {}, "vdati\nxe", kElenco + kNonTrovato + kPausa + kMenu, {}},
        Caso{"Vuoto", {{"dati.txt", "\n\n"}}, "vdati\nxe",
             kElenco + kNessunDato + kPausa + kMenu, {}},
        Caso{"UnRecordPoiS",
             {{"dati.txt", "Mario De_Luca 12.50\n"}},
             "vdati\nsxe",
             kElenco + scheda("Mario", "De_Luca", "12.5") + kTerminato + kPausa + kMenu,
             {{"dati.txt", "Mario De_Luca 12.50\n"}}},
        Caso{"TreRecord",
             {{"dati.txt", kTre}},
             "vdati\nSsqxe",
             kElenco + scheda("a", "b", "7") + scheda("c", "d", "12345.7") +
                 scheda("e", "f", "1e+06") + kTerminato + kPausa + kMenu,
             {{"dati.txt", kTre}}},
        Caso{"MSulPrimo", {{"dati.txt", kTre}}, "vdati\nmxe",
             kElenco + scheda("a", "b", "7") + kTerminato + kPausa + kMenu, {}},
        Caso{"CrlfERigheVuote",
             {{"dati.txt", "a b 1.50\r\n\r\nc d 2\r\n\r\n"}},
             "vdati\nssxe",
             kElenco + scheda("a", "b", "1.5") + scheda("c", "d", "2") + kTerminato + kPausa + kMenu,
             {}},
        Caso{"NomeFileLungo",
             {{"abcdefghijklmnopqr.txt", kUno}},
             "vabcdefghijklmnopqrstuvwxy\nxe",
             kElenco + scheda("Anna", "Rossi", "1") +
                 "\n\n\tElenco del file - abcdefghijklmnopqr.txt - terminato\n\n\t" + kPausa + kMenu,
             {}},
        Caso{"RecordIlleggibile",
             {{"dati.txt", "a b 1.00\nabcdefghijklmnopq x 1\n"}},
             "vdati\nsxe",
             kElenco + scheda("a", "b", "1") + kIlleggibile + kPausa + kMenu,
             {{"dati.txt", "a b 1.00\nabcdefghijklmnopq x 1\n"}}},
        Caso{"SoloSpazi", {{"dati.txt", "   \n"}}, "vdati\nxe",
             kElenco + kIlleggibile + kPausa + kMenu, {}},
        Caso{"Stipendio4096Byte", {{"dati.txt", "a b " + std::string(4095, '0') + "1\n"}},
             "vdati\nxxe", kElenco + scheda("a", "b", "1") + kTerminato + kPausa + kMenu, {}},
        Caso{"Stipendio4097Byte", {{"dati.txt", "a b " + std::string(4096, '0') + "1\n"}},
             "vdati\nxe", kElenco + kIlleggibile + kPausa + kMenu, {}},
        Caso{"ByteDiControllo",
             {{"dati.txt", "\x1b]0;x\x07 \xc2\x9b" "2J\x7f 5\n"}},
             "vdati\nxxe",
             kElenco + scheda("?]0;x?", "?2J?", "5") + kTerminato + kPausa + kMenu,
             {}},
        Caso{"Riordino", {{"dati.txt", "Anna Ros\xe2\x80\xaesi 1\n"}}, "vdati\nxxe",
             kElenco + scheda("Anna", "Ros?si", "1") + kTerminato + kPausa + kMenu, {}},
        Caso{"FineAlTasto", {{"dati.txt", kTre}}, "vdati\n", kElenco + scheda("a", "b", "7"), {}},
        Caso{"NomeDigitatoConControlli",
             {{"d\x1b]0;x\x07.txt", kUno}},
             "vd\x1b]0;x\x07\nxxe",
             kElenco + scheda("Anna", "Rossi", "1") +
                 "\n\n\tElenco del file - d?]0;x?.txt - terminato\n\n\t" + kPausa + kMenu,
             {}}),
    nome);

// Files saved by Windows editors: "UTF-8 with BOM" reads and takes records
// as any other; UTF-16 ("Unicode") neither lists nor takes a UTF-8 line,
// and is left as it was, but empties as any other.
const std::string kMarca = "\xef\xbb\xbf";
// The length 30 is passed because the literal holds NULs, where the plain constructor would stop:
// 2 mark bytes plus the 14 characters of "Anna Rossi 1\r\n" at 2 bytes each. The literal is split
// before "1" so that "\0" and "1" do not join into one octal escape.
const std::string kUtf16Le("\xff\xfe" "A\0n\0n\0a\0 \0R\0o\0s\0s\0i\0 \0" "1\0\r\0\n\0", 30);
// The same 30 bytes with the high byte first; here too the split keeps the "\0" apart from the "1"
// that follows it.
const std::string kUtf16Be("\xfe\xff\0A\0n\0n\0a\0 \0R\0o\0s\0s\0i\0 \0" "1\0\r\0\n", 30);
// kIlleggibile without kTesta; for UTF-16 files this message follows the list prompt directly.
const std::string kNonLeggibili = "\n\n\t!!Dati del file non leggibili!!\n\n\t";
// Shown when an add to a UTF-16 file is refused; the file keeps its bytes.
const std::string kNonScritto = "\n\n\t!!Errore. Impossibile scrivere nel file!!\n\n\t";

// A UTF-8 mark before a 13-letter name still lists and takes a record. A file holding only the
// mark lists as empty and gets "\n" before its first record. UTF-16 files in either byte order are
// neither listed nor added to, yet emptying and recreating them both leave an empty file.
INSTANTIATE_TEST_SUITE_P(
    FileDaWindows, Operazioni,
    testing::Values(
        Caso{"MarcaUtf8ETrediciLettere", {{"dati.txt", kMarca + "Abcdefghijklm Rossi 1.00\r\n"}},
             kAggiungiUgoEElenca,
             kUgoAggiunto + scheda("Abcdefghijklm", "Rossi", "1") + scheda("Ugo", "Neri", "3") +
                 kElencoFinito + kMenu,
             {{"dati.txt", kMarca + "Abcdefghijklm Rossi 1.00\r\nUgo Neri 3.00\n"}}},
        Caso{"SoloLaMarcaUtf8", {{"dati.txt", kMarca}}, "vdati\nxe",
             kElenco + kNessunDato + kPausa + kMenu, {{"dati.txt", kMarca}}},
        Caso{"SoloLaMarcaUtf8PoiUnRecord", {{"dati.txt", kMarca}}, kAggiungiUgoEElenca,
             kUgoAggiunto + scheda("Ugo", "Neri", "3") + kElencoFinito + kMenu + kMenu,
             {{"dati.txt", kMarca + "\nUgo Neri 3.00\n"}}},
        Caso{"Utf16LeNonSiElenca", {{"dati.txt", kUtf16Le}}, "vdati\nxe",
             kElenco + kNonLeggibili + kPausa + kMenu, {{"dati.txt", kUtf16Le}}},
        Caso{"Utf16BeNonSiElenca", {{"dati.txt", kUtf16Be}}, "vdati\nxe",
             kElenco + kNonLeggibili + kPausa + kMenu, {{"dati.txt", kUtf16Be}}},
        Caso{"Utf16LeNonPrendeRecord", {{"dati.txt", kUtf16Le}}, "adati\nxe",
             kAggiungi + kNonScritto + kPausa + kMenu, {{"dati.txt", kUtf16Le}}},
        Caso{"Utf16BeNonPrendeRecord", {{"dati.txt", kUtf16Be}}, "adati\nxe",
             kAggiungi + kNonScritto + kPausa + kMenu, {{"dati.txt", kUtf16Be}}},
        Caso{"Utf16SiSvuota", {{"dati.txt", kUtf16Le}}, "ddati\nsxe",
             kSvuota + kAvviso + "\n\n\tCancellazione del contenuto eseguita!!\n\n\t" + kPausa +
                 kMenu,
             {{"dati.txt", ""}}},
        Caso{"Utf16SiRicrea", {{"dati.txt", kUtf16Be}}, "ldati\nsxe",
             kCrea + kEsiste + "\n\tIl file - dati.txt - e' stato ricreato \n\n\t" + kPausa + kMenu,
             {{"dati.txt", ""}}}),
    nome);

// "Si" shows that keys other than s, S and n are skipped at kAvviso; input ending there ("xq")
// leaves the file untouched.
INSTANTIATE_TEST_SUITE_P(
    Cancella, Operazioni,
    testing::Values(
        Caso{"FileMancante", {}, "ddati\nxe", kSvuota + kNonTrovato + kPausa + kMenu,
             {{"dati.txt", kMancante}}},
        Caso{"Si",
             {{"dati.txt", kUno}},
             "ddati\nx\n1Sxe",
             kSvuota + kAvviso + "\n\n\tCancellazione del contenuto eseguita!!\n\n\t" + kPausa + kMenu,
             {{"dati.txt", ""}}},
        Caso{"No",
             {{"dati.txt", kUno}},
             "ddati\nnxe",
             kSvuota + kAvviso + "\n\n\tCancellazione annullata!!\n\n\t" + kPausa + kMenu,
             {{"dati.txt", kUno}}},
        Caso{"FineAllaDomanda", {{"dati.txt", kUno}}, "ddati\nxq", kSvuota + kAvviso,
             {{"dati.txt", kUno}}}),
    nome);

/// `n` NUL bytes: what a power loss between an add's write and its sync
/// can leave in a record's place.
std::string nul(std::size_t n) { return std::string(n, '\0'); }

// "Anna Rossi 1.00" is 15 bytes, so after 128*1024-15 spaces the two NULs fall at offsets 131072
// and 131073, the first bytes of the second 128 KiB block. The 'x' follows at 131074 and the line
// end at 132075.
const std::string kPrimaRigaLunga = "Anna Rossi 1.00" + std::string(128 * 1024 - 15, ' ') +
                                    nul(2) + "x" + std::string(1000, ' ') + "\nUgo Neri 3.00\n";

/// A record, then NULs: listing, adding Ugo Neri, listing again.
const std::string kElencaAggiungiElenca = "vdati\nsxadati\nUgo\nNeri\n3\nnvdati\nssxe";
/// A last line without a line end, then NULs: no record line; once Ugo
/// Neri is added after a line end, two records.
const std::string kNessunoAggiungiElenca = "vdati\nxadati\nUgo\nNeri\n3\nnvdati\nssxe";
// The first listing finds no record; the add puts a line end after "Anna Rossi 1.00" where the
// NULs were, so the second listing shows both records.
const std::string kNessunoPoiDue = kElenco + kNessunDato + kPausa + kMenu + kUgoAggiunto +
                                   scheda("Anna", "Rossi", "1") + scheda("Ugo", "Neri", "3") +
                                   kElencoFinito;

// NULs up to the end of a file are where it ends, for the listing, and the
// next add cuts them off; NULs followed by more stay unreadable data.
INSTANTIATE_TEST_SUITE_P(
    DopoUnInterruzione, Operazioni,
    testing::Values(
        Caso{"NulDopoFineRiga", {{"dati.txt", kUno + nul(6)}}, kElencaAggiungiElenca,
             kElenco + scheda("Anna", "Rossi", "1") + kElencoFinito + kUgoAggiunto +
                 scheda("Anna", "Rossi", "1") + scheda("Ugo", "Neri", "3") + kElencoFinito,
             {{"dati.txt", kUno + "Ugo Neri 3.00\n"}}},
        Caso{"NulSenzaFineRiga", {{"dati.txt", "Anna Rossi 1.00" + nul(6)}},
             kNessunoAggiungiElenca, kNessunoPoiDue,
             {{"dati.txt", "Anna Rossi 1.00\nUgo Neri 3.00\n"}}},
        Caso{"NulDopoUnRitorno", {{"dati.txt", "Anna Rossi 1.00\r" + nul(4)}},
             kNessunoAggiungiElenca, kNessunoPoiDue,
             {{"dati.txt", "Anna Rossi 1.00\r\nUgo Neri 3.00\n"}}},
        Caso{"SoloNul", {{"dati.txt", nul(20)}}, "vdati\nxadati\nUgo\nNeri\n3\nnvdati\nsxe",
             kElenco + kNessunDato + kPausa + kMenu + kUgoAggiunto + scheda("Ugo", "Neri", "3") +
                 kElencoFinito,
             {{"dati.txt", "Ugo Neri 3.00\n"}}},
        Caso{"NulPoiAltro", {{"dati.txt", kUno + nul(3) + "x"}}, "vdati\nsxe",
             kElenco + scheda("Anna", "Rossi", "1") + kIlleggibile + kPausa + kMenu,
             {{"dati.txt", kUno + nul(3) + "x"}}},
        // A first line longer than the 128 KiB Velmora reads at a time, a
        // NUL and more on the edge of its second block, its end past that.
        Caso{"NulPoiAltroNellaPrimaRigaLunga", {{"dati.txt", kPrimaRigaLunga}}, "vdati\nsxe",
             kElenco + scheda("Anna", "Rossi", "1") + kIlleggibile + kPausa + kMenu,
             {{"dati.txt", kPrimaRigaLunga}}}),
    nome);

// One session through every entry: after the empty, the listing finds no data, and the final file
// holds only the record added last.
INSTANTIATE_TEST_SUITE_P(
    Insieme, Operazioni,
    testing::Values(Caso{
        "CreaAggiungiElencaSvuota",
        {},
        "ldati\nxadati\nAnna\nDe Luca\n12.5\nnvdati\nxxddati\nsxvdati\nxadati\nUgo\nNeri\n3\nne",
        kCrea + kCreato + kPausa + kMenu + kAggiungi + kDati + kCampi + kAltro + kMenu + kElenco +
            scheda("Anna", "De_Luca", "12.5") + kTerminato + kPausa + kMenu + kSvuota + kAvviso +
            "\n\n\tCancellazione del contenuto eseguita!!\n\n\t" + kPausa + kMenu + kElenco +
            kNessunDato + kPausa + kMenu + kAggiungi + kDati + kCampi + kAltro + kMenu,
        {{"dati.txt", "Ugo Neri 3.00\n"}}}),
    nome);

}  // namespace
