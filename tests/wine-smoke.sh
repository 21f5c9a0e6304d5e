#!/usr/bin/env bash
# velmora.exe under Wine, against the Linux build:
#  1. the .exe carries its application manifest (long paths, asInvoker);
#  2. piped sessions (every menu entry, its errors, the end of input) give
#     the same output as the Linux velmora byte for byte, and leave the
#     same files, the lines Velmora wrote ending in CRLF;
#  3. in Wine's console inside tmux: a whole session typed at the keyboard,
#     a non-ASCII file name typed and found, UTF-8 fields shown, keys that
#     name nothing, device names refused, Ctrl+D at the menu, Tab completing
#     a data file's name, Ctrl+C at a line and at a key, and where Ctrl+C is
#     ignored; files held by another program; and, with the Linux build,
#     one lock that each sees of the other's, and the two adding to one
#     file at once;
#  4. key events that Wine's terminal cannot send (repeat counts, surrogate
#     pairs, Alt+keypad, lone modifiers, dead keys, Alt+letter, Ctrl+Z), put
#     into the console's input by tests/wine-events.cpp, which also checks,
#     after every run in the console, that the console modes are back.
# Usage: tests/wine-smoke.sh path/to/velmora.exe path/to/linux/velmora
# Skips, with a message, what needs a tool that is missing; exits non-zero
# on any failure.
set -euo pipefail
qui=$(cd "$(dirname "$0")" && pwd)
exe=$(readlink -f "${1:-build-win/velmora.exe}")
linux=$(readlink -f "${2:-build/velmora}")
wine=${WINE:-/usr/lib/wine/wine64}
for need in "$exe" "$wine" "$(command -v tmux || echo tmux)"; do
  if [ ! -x "$need" ]; then
    echo "SKIPPED: the Wine smoke test needs $need (install wine64 and tmux, build velmora.exe)"
    exit 0
  fi
done

work=$(mktemp -d)
sock=velmora-smoke-$$
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=$(dirname "$wine")/wineserver64
[ -x "$wineserver" ] || wineserver=$(dirname "$wine")/wineserver
tm() { LC_ALL=C.UTF-8 tmux -u -L "$sock" "$@"; }

# Every failure says what failed: fail() with its message, any other
# command that fails (set -e) through the ERR trap, naming the step, the
# command and its line, and any other way out with a non-zero status
# through finale.  $work/detto records that a failure has been told.
passo="starting"
detto() { [ -d "$work" ] && : > "$work/detto" || true; }
fallito() {
  echo "FAILED: $passo: '$2' exited with status $1 (line $3)"
  detto
}
set -E
trap 'fallito "$?" "$BASH_COMMAND" "$LINENO"' ERR
# The Wine server is waited out before the prefix goes: Wine names it after
# the prefix folder's device and inode, which the next fresh folder may get.
finale() {
  local stato=$?
  trap - ERR
  if [ "$stato" != 0 ] && [ ! -e "$work/detto" ]; then
    echo "FAILED: $passo: ended with status $stato"
  fi
  tm kill-server 2>/dev/null || true
  if [ -x "$wineserver" ]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$stato"
}
trap finale EXIT
fail() {
  echo "FAILED: $1"
  detto
  tm capture-pane -p -t v 2>/dev/null | sed 's/^/  | /' || true
  exit 1
}

passo="booting a fresh Wine prefix"
echo "$passo"
mkdir -p "$WINEPREFIX"
# One server for every run below, so that each starts quickly.
if [ -x "$wineserver" ]; then "$wineserver" -p; fi
timeout 300 "$wine" wineboot -i > /dev/null 2>&1
mkdir -p "$work/run"
cp "$exe" "$work/run/velmora.exe"

# ---- 1. the manifest ----

passo="the application manifest"

grep -qaF '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
  "$exe" || fail "velmora.exe carries no longPathAware manifest"
grep -qaF 'level="asInvoker"' "$exe" || fail "velmora.exe's manifest asks for no asInvoker level"
echo "PASSED: the application manifest is in velmora.exe"

# ---- 2. piped sessions against Linux ----

f() { printf "$2" > "$1"; }   # a file $1 holding the printf text $2
d() { mkdir -p "$1"; }        # a directory $1

# What velmora.exe must leave where the Linux build left $2, when $1 was
# there before: the bytes that were there, then what Velmora wrote with
# its line ends as CRLF.
atteso() {
  local prima=$1 dopo=$2 n=0
  [ -f "$prima" ] && n=$(stat -c %s "$prima")
  if [ "$n" -gt 0 ] && [ "$(stat -c %s "$dopo")" -ge "$n" ] && cmp -s -n "$n" "$prima" "$dopo"; then
    head -c "$n" "$prima"
  else
    n=0
  fi
  tail -c +$((n + 1)) "$dopo" | sed 's/$/\r/'
}

elenco() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort); }

# caso NAME SETUP INPUT: SETUP (calls of f and d) runs in a fresh folder
# for each build; INPUT is a printf text.
caso() {
  local c=$work/piped/$1
  passo="piped session $1"
  mkdir -p "$c/prima" "$c/linux" "$c/win"
  for x in prima linux win; do (cd "$c/$x" && eval "$2"); done
  printf "$3" > "$c/ingresso"
  (cd "$c/linux" && "$linux" < ../ingresso > ../linux.out)
  (cd "$c/win" && "$wine" "$work/run/velmora.exe" < ../ingresso > ../win.out)
  cmp -s "$c/win.out" "$c/linux.out" || {
    echo "FAILED: $1: piped output differs from Linux"
    cmp "$c/win.out" "$c/linux.out" || true
    detto
    exit 1
  }
  [ "$(elenco "$c/win")" = "$(elenco "$c/linux")" ] || fail "$1: other files than on Linux"
  while IFS= read -r -d '' file; do
    cmp -s <(atteso "$c/prima/$file" "$c/linux/$file") "$c/win/$file" ||
      fail "$1: $file holds $(od -An -c "$c/win/$file" | tr -s ' ' | head -c 300)"
  done < <(cd "$c/linux" && find . -type f -print0)
}

uno='Anna Rossi 1.00\n'
tre='a b 7.00\nc d 12345.67\ne f 1000000.00\n'
if [ -x "$linux" ]; then
  # Menu and the end of input.
  caso Esci "" 'e'
  caso EsciMaiuscola "" 'E'
  caso EsciEPoiAltro "" 'exyz'
  caso NessunIngresso "" ''
  caso TastiSenzaVoce "" 'x1\n\x1b[Be'
  caso FineDentroUnOperazione "" 'vnone\n'
  caso FineAlPromptDelFile "" 'v'
  caso MenuDopoOgniOperazione "" 'Vnone\nxAnone\nxDnone\nxe'
  # Creating.
  caso CreaNuovo "" 'ldati\nxe'
  caso CreaNomiRifiutati "" 'labcdefghijklmnop\nabcdefghijklmnopqrstu\na/b\ndati_2\nabcdefghijklmno\nxe'
  caso CreaNomeVuotoEConSpazio "" 'l\nxldati 2.txt\nxe'
  caso CreaRicreaSi "f dati.txt '$uno'" 'ldati\nSxe'
  caso CreaRicreaNoOAltroTasto "f dati.txt '$uno'" 'ldati\nnxldati\n\nxe'
  caso CreaSuUnaCartella "d dati.txt" 'ldati\nxe'
  caso CreaFineAllaDomanda "f dati.txt '$uno'" 'ldati\n'
  caso CreaFineAlNome "" 'l'
  # Adding.
  caso AggiungiFileMancante "" 'adati\nxe'
  caso AggiungiSuUnaCartella "d dati.txt" 'adati\nxe'
  caso AggiungiUno "f dati.txt ''" 'adati\nAnna\nDe Luca\n12.5\nne'
  caso AggiungiRifiutiEPoiDue "f dati.txt '$uno'" \
    "adati\n\nAbcdefghijklmnop\nAbcdefghijklmno\nDe-Luca\nDe Luca\n12,50\n\nsD'Angelo\nBianchi\n100\nxe"
  caso AggiungiNumeriComeAtof "f dati.txt ''" 'adati\nA\nB\n1.2.3\nsC\nD\n16777217\nne'
  caso AggiungiFineNelloStipendio "f dati.txt ''" 'adati\nAnna\nRossi\n'
  caso AggiungiFineDopoUnRecord "f dati.txt ''" 'adati\nAnna\nRossi\n1'
  # Adding after a last line without a line end, then listing.
  caso AggiungiSenzaFineRigaUnRecord "f dati.txt 'Anna Rossi 1.00'" 'adati\nUgo\nNeri\n3\nnvdati\nsssxe'
  caso AggiungiSenzaFineRigaLf "f dati.txt 'Anna Rossi 1.00\nLuca Bianchi 3.50'" 'adati\nUgo\nNeri\n3\nnvdati\nsssxe'
  caso AggiungiSenzaFineRigaCrlf "f dati.txt 'Anna Rossi 1.00\r\nLuca Bianchi 3.50'" 'adati\nUgo\nNeri\n3\nnvdati\nsssxe'
  caso AggiungiSenzaFineRigaCr "f dati.txt 'Anna Rossi 1.00\rLuca Bianchi 3.50'" 'adati\nUgo\nNeri\n3\nnvdati\nsssxe'
  # Listing.
  caso ElencoFileMancante "" 'vdati\nxe'
  caso ElencoVuoto "f dati.txt '\n\n'" 'vdati\nxe'
  caso ElencoUnRecordPoiS "f dati.txt 'Mario De_Luca 12.50\n'" 'vdati\nsxe'
  caso ElencoTreRecord "f dati.txt '$tre'" 'vdati\nSsqxe'
  caso ElencoMSulPrimo "f dati.txt '$tre'" 'vdati\nmxe'
  caso ElencoRiordino "f dati.txt 'Anna Ros\xe2\x80\xaesi 1\n'" 'vdati\nxxe'
  caso ElencoCrlfERigheVuote "f dati.txt 'a b 1.50\r\n\r\nc d 2\r\n\r\n'" 'vdati\nssxe'
  caso ElencoNomeFileLungo "f abcdefghijklmnopqr.txt '$uno'" 'vabcdefghijklmnopqrstuvwxy\nxe'
  caso ElencoRecordIlleggibile "f dati.txt 'a b 1.00\nabcdefghijklmnopq x 1\n'" 'vdati\nsxe'
  caso ElencoSoloSpazi "f dati.txt '   \n'" 'vdati\nxe'
  caso ElencoByteDiControllo "f dati.txt '\x1b]0;x\x07 \xc2\x9b2J\x7f 5\n'" 'vdati\nxxe'
  caso ElencoFineAlTasto "f dati.txt '$tre'" 'vdati\n'
  caso ElencoNomeNonAscii "f città.txt 'Niccol\xc3\xb2 Rossi 1.00\n'" 'vcittà\nxe'
  # Clearing.
  caso SvuotaFileMancante "" 'ddati\nxe'
  caso SvuotaSi "f dati.txt '$uno'" 'ddati\nx\n1Sxe'
  caso SvuotaNo "f dati.txt '$uno'" 'ddati\nnxe'
  caso SvuotaFineAllaDomanda "f dati.txt '$uno'" 'ddati\nxq'
  # All together.
  caso Insieme "" 'ldati\nxadati\nAnna\nDe Luca\n12.5\nnvdati\nxxddati\nsxvdati\nxadati\nUgo\nNeri\n3\nne'
  caso InsiemeLungo "" 'ldati\nxadati\nAnna\nDe Luca\n12.5\nsUgo\nNeri\n1000000\nnvdati\nsxxLdati\nnxddati\nqnxe'
  echo "PASSED: $(ls "$work/piped" | wc -l) piped sessions byte for byte as on Linux, files alike"
else
  echo "SKIPPED: the comparison with Linux needs the Linux velmora at $linux"
fi

# Device names are never data files, piped either.
passo="device names, piped"
dispositivi=$(cd "$work/run" && printf 'vNUL\nxlCON\nxaCOM1\nxe' | "$wine" velmora.exe | tr -d '\f')
[ "$(grep -cF '!!Attenzione. File non trovato!!' <<< "$dispositivi")" = 2 ] || fail "NUL or COM1 was found"
grep -qF 'Errore nella creazione del file!!' <<< "$dispositivi" || fail "CON was created"
echo "PASSED: NUL, CON and COM1 count as missing"

# ---- the command line ----

passo="the command line"

# Runs $1 (velmora.exe under Wine, or the Linux build) in the run folder
# with the arguments after it; its standard output, standard error and exit
# status go to $work/argomenti.{out,err,stato}.
argomenti() {
  local chi=$1 stato=0
  shift
  if [ "$chi" = win ]; then
    (cd "$work/run" && "$wine" velmora.exe "$@" > ../argomenti.out 2> ../argomenti.err < /dev/null) ||
      stato=$?
  else
    (cd "$work/run" && "$linux" "$@" > ../argomenti.out 2> ../argomenti.err < /dev/null) || stato=$?
  fi
  echo "$stato" > "$work/argomenti.stato"
  cat "$work/argomenti.out" "$work/argomenti.err" "$work/argomenti.stato" > "$work/argomenti.$chi"
}
argomenti win '/?'
[ "$(cat "$work/argomenti.stato")" = 0 ] || fail "/? exits with $(cat "$work/argomenti.stato")"
grep -qF '  -h, --help, /?' "$work/argomenti.out" || fail "/? gives no usage text naming /?"
grep -qF 'The manual: README.md, beside velmora.exe' "$work/argomenti.out" ||
  fail "/? does not say that README.md stands beside velmora.exe"
cp "$work/argomenti.out" "$work/aiuto"
for a in -h --help; do
  argomenti win "$a"
  cmp -s "$work/argomenti.out" "$work/aiuto" || fail "$a gives another text than /?"
done
if [ -x "$linux" ]; then
  # The wide command line reaches velmora.exe whole, beyond the ANSI code page.
  for a in --version città😀 "--help --version"; do
    argomenti win $a
    argomenti linux $a
    cmp -s "$work/argomenti.win" "$work/argomenti.linux" ||
      fail "velmora.exe $a: $(cat "$work/argomenti.win"), not as on Linux"
  done
  argomenti win ""
  argomenti linux ""
  cmp -s "$work/argomenti.win" "$work/argomenti.linux" || fail "an empty argument: not as on Linux"
fi
[ -z "$(ls "$work/run" | grep -v '^velmora.exe$')" ] || fail "the command line left files behind"
echo "PASSED: /?, -h and --help give the usage text, the manual beside velmora.exe; --version and refused arguments as on Linux"

# ---- 3. Wine's console ----

passo="building the console helper"
# The helper that runs velmora.exe in the console, after putting key events
# into its input, and checks the console modes once it ends.
mingw=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
if [ -n "$mingw" ]; then
  "$mingw" -std=c++17 -O2 -Wall -Wextra -Wpedantic -static -o "$work/run/wine-events.exe" \
    "$qui/wine-events.cpp"
else
  echo "SKIPPED: checking the console modes and sending key events need x86_64-w64-mingw32-g++"
fi

# Runs velmora.exe in Wine's console in a fresh tmux session, through the
# helper when there is one, with the helper's arguments $*; the exit status
# goes to $work/status.
avvia() {
  local comando="'$wine' velmora.exe"
  [ -n "$mingw" ] && comando="'$wine' wine-events.exe $* -- velmora.exe"
  lancia "$comando"
}
# Runs the shell command $1 in the run folder in a fresh tmux session.
lancia() {
  tm kill-session -t v 2>/dev/null || true
  rm -f "$work/status"
  tm new-session -d -s v -x 100 -y 40 \
    "cd '$work/run' && env LC_ALL=C.UTF-8 WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all $1; echo \$? > '$work/status'; sleep 600"
}
pannello() { tm capture-pane -p -t v; }
# Waits until the screen shows $1.
screen() {
  for _ in $(seq 300); do
    pannello | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed: $1"
}
keys() { tm send-keys -t v "$@"; }
# Waits for velmora.exe to end, with the console modes back as they were;
# its exit status must be $1 (any, when empty).
finito() {
  for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
  [ -s "$work/status" ] || fail "velmora.exe did not end"
  [ "$(cat "$work/status")" != 99 ] || fail "the console modes were not restored"
  [ -z "${1:-}" ] || [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status")"
}
file_is() {
  local got
  got=$(od -An -c "$work/run/$1" | tr -s ' ')
  [ "$got" = "$(printf '%s' "$2" | od -An -c | tr -s ' ')" ] || fail "$1 holds:$got"
}

passo="a whole session in Wine's console"
avvia
screen "Digita la scelta..."
keys l;                 screen "Inserisci un nome per il file (max 14 caratteri) :"
keys dati Enter;        screen "File - dati.txt - creato correttamente"
[ -f "$work/run/dati.txt" ] || fail "dati.txt was not created"
keys x;                 screen "[A] Aggiungi dati dipendente"
# The clear is the console's own, as "cls" does it: nothing of the screen
# before stays, no escape sequence shows as text, and the new screen starts
# at the top.
pannello | grep -qF "creato correttamente" && fail "the clear left the screen before it"
pannello | grep -qF -e '[2J' -e '[3J' -e '[H' && fail "the clear showed as text"
[[ "$(pannello | sed -n 1p)" == "" && "$(pannello | sed -n 2p)" == "        Programma Velmora"* ]] ||
  fail "the menu after a clear does not start at the top: $(pannello | sed -n 1,2p)"
keys a;                 screen "Inserisci il nome del file a cui aggiungere i dati :"
keys dati Enter;        screen "Nome :"
keys Anna Enter;        screen "Cognome :"
keys "De Luca" Enter;   screen "Stipendio :"
keys 12.5 Enter;        screen "Vuoi inserire i dati di unaltro dipendente (s / n)?"
file_is dati.txt $'Anna De_Luca 12.50\r\n'
keys n;                 screen "Digita la scelta..."
keys v;                 screen "Inserisci il nome del file che contiene i dati :"
keys dati Enter;        screen "[m] per tornare al menu' principale"
pannello | grep -qP '^\s+Cognome :\s+De_Luca$' || fail "no surname shown"
pannello | grep -qP '^\s+Stipendio :\s+12\.5$' || fail "no salary shown"
keys m;                 screen "Elenco del file - dati.txt - terminato"
keys x;                 screen "[D] Cancella il contenuto di un file"
keys d;                 screen "Inserisci il nome del file da svuotare :"
keys dati Enter;        screen "del file andra perso. Continuare (s / n)"
keys x;                 keys s
screen "Cancellazione del contenuto eseguita!!"
file_is dati.txt ""
keys x;                 screen "Digita la scelta..."
keys e;                 screen "Programma terminato"
keys x
finito 0
echo "PASSED: a whole session in Wine's console"

passo="città, arrows, accented keys, device names and Ctrl+D in Wine's console"
printf 'Niccol\xc3\xb2 Rossi 12.50\r\nZo\xc3\xab Bront\xc3\xab 3.00\r\n' > "$work/run/città.txt"
avvia
screen "Digita la scelta..."
keys v;                 screen "Inserisci il nome del file che contiene i dati :"
keys "città" Enter;     screen "[m] per tornare al menu' principale"
pannello | grep -qP '^\s+Nome :\s+Niccolò$' || fail "Niccolò is not shown as itself"
# An arrow is one key that names nothing: the listing ends, the pause waits.
keys Up;                screen "Elenco del file - città.txt - terminato"
sleep 0.5
pannello | grep -qF "Digita la scelta" && fail "an arrow counted as more than one key"
keys F1;                screen "Digita la scelta..."
# An accented letter is one key too, and no "s": creation is called off.
keys l;                 screen "Inserisci un nome per il file (max 14 caratteri) :"
keys dati Enter;        screen "continuare (s / n) ?"
keys "à";               screen "Creazione annullata..."
sleep 0.5
pannello | grep -qF "Digita la scelta" && fail "an accented letter counted as more than one key"
keys x;                 screen "Digita la scelta..."
keys l;                 screen "Inserisci un nome per il file (max 14 caratteri) :"
keys CON Enter;         screen "Errore nella creazione del file!!"
keys x;                 screen "Digita la scelta..."
keys v;                 screen "Inserisci il nome del file che contiene i dati :"
keys COM1 Enter;        screen "!!Attenzione. File non trovato!!"
keys x;                 screen "Digita la scelta..."
[ -z "$(cd "$work/run" && ls | grep -iE '^(con|com1)')" ] || fail "a device name was made a file"
keys C-d;               screen "Programma terminato"
finito 0
[ "$(wc -c < "$work/run/dati.txt")" = 0 ] || fail "dati.txt was touched"
echo "PASSED: città typed and found, Niccolò shown, arrows and à one key, CON and COM1 refused, Ctrl+D at the menu"

passo="Tab at the file-name prompts in Wine's console"
# Tab completes through the console's wake-up mask: as far as the data
# files agree, after a "/" or a "\", in any case; the Tab after it, with
# nothing more to add, lists them under the line and writes the prompt and
# the line again.  A Tab in the middle of the line completes what stands
# before the cursor and drops the rest, the screen showing the prompt and
# the completed line alone.  A folder and a file named like a device are
# never candidates, and at creation Tab is text.
mkdir -p "$work/run/tab/dir.txt"
printf 'Mario Rossi 1.00\r\n' > "$work/run/tab/mario.txt"
printf 'Luca Neri 2.00\r\n' > "$work/run/tab/Luca.TXT"
: > "$work/run/tab/maria.txt"
: > "$work/run/tab/con.txt"
prompt="Inserisci il nome del file che contiene i dati :"
# The rows of the screen that are the prompt's line with $1 after it.
righe() { pannello | grep -cxF "        $prompt $1" || true; }
avvia
screen "Digita la scelta..."
keys v;                 screen "$prompt"
keys tab/ma Tab;        screen "$prompt tab/mari"
[ "$(righe tab/mari)" = 1 ] || fail "tab/ma did not complete to tab/mari"
keys Tab;               screen "maria  mario"  # right after a Tab that completed
[ "$(righe tab/mari)" = 2 ] || fail "the listing did not write the prompt and the line again"
keys o Tab;             screen "$prompt tab/mario"
keys Enter;             screen "[m] per tornare al menu' principale"
pannello | grep -qP '^\s+Nome :\s+Mario$' || fail "the completed name did not list tab/mario.txt"
keys m;                 screen "Elenco del file - tab/mario.txt - terminato"
keys x;                 screen "Digita la scelta..."
keys v;                 screen "$prompt"
keys 'tab\l' Tab;       screen "$prompt tab\\Luca"
[ "$(righe 'tab\Luca')" = 1 ] || fail "tab\\l did not complete to tab\\Luca"
keys Enter;             screen "[m] per tornare al menu' principale"
pannello | grep -qP '^\s+Nome :\s+Luca$' || fail "tab\\Luca did not list tab/Luca.TXT"
keys m;                 screen "terminato"
keys x;                 screen "Digita la scelta..."
# Wine's Left moves one UTF-16 unit: two of them put the cursor inside 😀,
# whose first half goes with the rest.
keys v;                 screen "$prompt"
keys "tab/m😀x" Left Left Tab
screen "$prompt tab/mari"
sleep 0.5
[ "$(righe tab/mari)" = 1 ] ||
  fail "a Tab after tab/m in the middle of tab/m😀x did not leave tab/mari alone"
keys o Enter;           screen "[m] per tornare al menu' principale"
pannello | grep -qP '^\s+Nome :\s+Mario$' || fail "tab/mari, o did not list tab/mario.txt"
keys m;                 screen "terminato"
keys x;                 screen "Digita la scelta..."
aggiungi="        Inserisci il nome del file a cui aggiungere i dati :"
keys a;                 screen "aggiungere i dati :"
keys tab/c Tab;         sleep 0.5
keys BSpace d Tab;      sleep 0.5
# Nothing completes tab/ further: the Tab before the "d" drops it all the
# same, and typing goes on after tab/.
keys Left Tab;          sleep 0.5
keys x;                 screen "aggiungere i dati : tab/x"
pannello | grep -qxF "$aggiungi tab/x" || fail "the Tab before the d did not drop it"
keys Enter;             screen "!!Attenzione. File non trovato!!"
keys x;                 screen "Digita la scelta..."
keys l;                 screen "(max 14 caratteri) :"
keys ma Tab Enter;      screen "caratteri non consentiti"
keys ok Enter;          screen "File - ok.txt - creato correttamente"
keys x;                 screen "Digita la scelta..."
keys e;                 screen "Programma terminato"
keys x
finito 0
[ "$(cd "$work/run" && ls tab | wc -l; ls | grep -c '^ma' || true)" = "$(printf '5\n0')" ] ||
  fail "a file was made of a name typed with Tab"
echo "PASSED: Tab completes at the file-name prompts, in any case, what stands before the cursor; the Tab after a Tab lists; folders, devices and creation as they must be"

passo="piped input to the console, console input to a file"
# Piped input with the console as output, and the console as input with
# the output to a file.
printf 'lpipe\nxe' > "$work/run/ingresso"
lancia "'$wine' velmora.exe < ingresso"
screen "Programma terminato"
finito 0
[ -f "$work/run/pipe.txt" ] || fail "piped input with the console as output: pipe.txt was not created"
# Waits until the file $1 of the run folder holds $2.
nelfile() {
  for _ in $(seq 300); do
    grep -qF -- "$2" "$work/run/$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$1 never held: $2"
}
lancia "'$wine' velmora.exe > uscita"
nelfile uscita "Digita la scelta..."
keys e
nelfile uscita "Programma terminato"
keys x
finito 0
[ "$(head -c 1 "$work/run/uscita")" = $'\f' ] || fail "output to a file: no form feed for the clear screen"
echo "PASSED: piped input shown on the console, console input with the output to a file"

passo="a name piped in code page 850"
# A name that cmd pipes comes in the console's code page, neither UTF-8 nor
# the ANSI code page: "città" in code page 850 (à is 0x85) names città.txt.
printf 'vcitt\x85\nxe' > "$work/run/ingresso850"
lancia "'$wine' cmd /c 'chcp 850 >nul & velmora.exe < ingresso850 > uscita850'"
finito 0
grep -qaF "$(printf '\tNome :\t\tNiccol\xc3\xb2\n')" "$work/run/uscita850" ||
  fail "a name piped in code page 850 did not name città.txt"
echo "PASSED: a name piped in the console's code page 850 is found"

passo="Ctrl+C at a line and at a key"
for dove in riga tasto; do
  avvia
  screen "Digita la scelta..."
  if [ $dove = riga ]; then
    keys v;             screen "Inserisci il nome del file che contiene i dati :"
    keys abc;           screen "dati : abc"
  fi
  keys C-c
  finito
  pannello | grep -qF "Programma terminato" && fail "Ctrl+C at a $dove went on to the final screen"
done
echo "PASSED: Ctrl+C at a line and at a key ends velmora.exe with nothing more written"

if [ -n "$mingw" ]; then
  passo="Ctrl+C where it is ignored"
  # In a process group of its own, Ctrl+C is ignored: the reads go on.
  avvia gruppo
  screen "Digita la scelta..."
  keys C-c;               sleep 0.5
  keys v;                 screen "Inserisci il nome del file che contiene i dati :"
  keys nessuno;           screen "dati : nessuno"
  keys C-c;               sleep 0.5
  keys Enter;             screen "!!Attenzione. File non trovato!!"
  keys C-c;               sleep 0.5
  pannello | grep -qF "Digita la scelta" && fail "Ctrl+C counted as a key at the pause"
  keys x;                 screen "Digita la scelta..."
  keys e;                 screen "Programma terminato"
  keys x
  finito 0
  echo "PASSED: where Ctrl+C is ignored, lines and keys are read on"
fi

# ---- files held by another program ----

if [ -n "$mingw" ]; then
  passo="files held by another program"
  "$mingw" -std=c++17 -O2 -Wall -Wextra -Wpedantic -municode -static \
    -o "$work/run/hold-file.exe" "$qui/hold-file.cpp"
  # Starts tests/hold-file.cpp holding the file $1 of the run folder as $2
  # says, for $3 seconds from its start, and waits until it holds it.
  trattieni() {
    rm -f "$work/tenuto"
    (cd "$work/run" && sleep "$3" | "$wine" hold-file.exe "$1" "$2" > ../tenuto) &
    trattenitore=$!
    for _ in $(seq 300); do [ -s "$work/tenuto" ] && return 0; sleep 0.1; done
    fail "the other program never held $1"
  }
  printf 'Anna Rossi 1.00\r\n' > "$work/run/tenuto.txt"
  # Let others read but not write: the listing reads it, adding says at once
  # (after the wait, before any field) that it cannot write.
  trattieni tenuto.txt lettura 15
  (cd "$work/run" && printf 'atenuto\nxvtenuto\nxxe' | "$wine" velmora.exe > ../tenuto.out)
  wait "$trattenitore"
  subito=$'aggiungere i dati : \n\n\t!!Errore. Impossibile scrivere nel file!!'
  [[ "$(< "$work/tenuto.out")" == *"$subito"* ]] ||
    fail "adding to a file shared for reading only did not fail at once"
  grep -qaF "$(printf '\tNome : ')" "$work/tenuto.out" && fail "adding asked for a field"
  grep -qaF "$(printf '\tNome :\t\tAnna')" "$work/tenuto.out" ||
    fail "the listing did not read a file shared for reading"
  file_is tenuto.txt $'Anna Rossi 1.00\r\n'
  # Shared with nobody, let go within the wait: clearing waits, then asks.
  trattieni tenuto.txt nessuna 3
  (cd "$work/run" && printf 'dtenuto\nsxe' | "$wine" velmora.exe > ../tenuto.out)
  wait "$trattenitore"
  grep -qaF 'Cancellazione del contenuto eseguita!!' "$work/tenuto.out" ||
    fail "clearing a file let go within the wait did not empty it"
  file_is tenuto.txt ""
  echo "PASSED: files held by another program: shared for reading, let go within the wait"
fi

# ---- one lock for Windows and Linux ----

# velmora.exe and the Linux velmora lock the same byte of a data file, and
# each sees the other's lock: a Windows program's lock holds up a Linux
# add, a Linux record lock holds up a Windows add, and the two adding to
# one file at once leave every record whole, once.
if [ -n "$mingw" ] && [ -x "$linux" ] && command -v g++ > /dev/null; then
  passo="one lock for Windows and Linux"
  "$mingw" -std=c++17 -O2 -Wall -Wextra -Wpedantic -static \
    -o "$work/run/hold-lock.exe" "$qui/hold-lock.cpp"
  g++ -std=c++17 -O2 -Wall -Wextra -Wpedantic -o "$work/hold-lock" "$qui/hold-lock.cpp"
  # Starts tests/hold-lock.cpp, built for $1 (win or linux), holding
  # the lock of the file $2 of the run folder for $3 seconds from its start,
  # and waits until it holds it.
  tienilucchetto() {
    rm -f "$work/lucchetto.out"
    if [ "$1" = win ]; then
      (cd "$work/run" && sleep "$3" | "$wine" hold-lock.exe "$2" > ../lucchetto.out) &
    else
      (cd "$work/run" && sleep "$3" | "$work/hold-lock" "$2" > ../lucchetto.out) &
    fi
    titolare=$!
    for _ in $(seq 300); do [ -s "$work/lucchetto.out" ] && return 0; sleep 0.1; done
    fail "the $1 program never took the lock of $2"
  }
  printf 'Anna Rossi 1.00\r\n' > "$work/run/comune.txt"
  # The holder says "intatto" when nobody wrote while it held the lock.
  tienilucchetto win comune.txt 4
  (cd "$work/run" && printf 'acomune\nLuca\nBianchi\n2\nne' | "$linux" > ../comune.out)
  wait "$titolare"
  [ "$(cat "$work/lucchetto.out")" = "1 intatto" ] ||
    fail "the Linux velmora wrote under a Windows program's lock: $(cat "$work/lucchetto.out")"
  grep -qF 'Vuoi inserire' "$work/comune.out" || fail "the Linux add failed once the lock was let go"
  tienilucchetto linux comune.txt 6
  (cd "$work/run" && printf 'acomune\nUgo\nNeri\n3\nne' | "$wine" velmora.exe > ../comune.out)
  wait "$titolare"
  [ "$(cat "$work/lucchetto.out")" = "1 intatto" ] ||
    fail "velmora.exe wrote under a Linux record lock: $(cat "$work/lucchetto.out")"
  grep -qF 'Vuoi inserire' "$work/comune.out" || fail "the Windows add failed once the lock was let go"
  file_is comune.txt $'Anna Rossi 1.00\r\nLuca Bianchi 2.00\nUgo Neri 3.00\r\n'
  echo "PASSED: a Windows program's lock holds up the Linux add, a Linux record lock the Windows add"

  # The input of an add session of $2 records named $1, a record every
  # 20 ms, so that the two sessions below overlap.
  immissioni() {
    local i
    printf 'ainsieme\n'
    for ((i = 0; i < $2; i++)); do
      sleep 0.02
      printf '%s\nRossi\n%d\n' "$1" "$i"
      if ((i + 1 < $2)); then printf s; else printf n; fi
    done
    printf e
  }
  : > "$work/run/insieme.txt"
  (cd "$work/run" && immissioni Win 150 | "$wine" velmora.exe > /dev/null) &
  finestre=$!
  (cd "$work/run" && immissioni Lin 150 | "$linux" > /dev/null) &
  linuxpid=$!
  wait "$finestre"
  wait "$linuxpid"
  # Each one's records in its own order, whole, with its own line end.
  awk '/^Win Rossi [0-9]+\.00\r$/ { if ($3 + 0 != w) cattivo = 1; w++; next }
       /^Lin Rossi [0-9]+\.00$/ { if ($3 + 0 != l) cattivo = 1; l++; next }
       { cattivo = 1 }
       END { exit cattivo || w != 150 || l != 150 }' "$work/run/insieme.txt" ||
    fail "two Velmoras adding at once: $(LC_ALL=C sort "$work/run/insieme.txt" | uniq -c | sort -rn | head -3 | tr '\r\n' '  ')"
  echo "PASSED: velmora.exe and the Linux velmora adding 150 records each to one file at once, every record whole and once"
fi

# ---- 4. key events that Wine's terminal cannot send ----

if [ -z "$mingw" ]; then
  exit 0
fi
passo="key events put into the console's input"
cr=$'\r'
# Hexadecimal codes of the events: virtual keys (VK_SHIFT 10, VK_CONTROL
# 11, VK_MENU 12, VK_CAPITAL 14, VK_NUMPAD1 61, VK_NUMPAD5 65, VK_OEM_1 BA,
# "S" 53, "Z" 5A) and control-key states (LEFT_ALT 2, LEFT_CTRL 8, SHIFT
# 10, CAPSLOCK_ON 80).
modificatori="d,10,0,10,1 u,10,0,0 d,11,0,8,1 u,11,0,0 d,14,0,80,1 u,14,0,80"
s_due_volte="d,53,73,0,2 u,53,73,0"
alt_115="d,12,0,2,1 d,61,0,2,1 u,61,0,2 d,61,0,2,1 u,61,0,2 d,65,0,2,1 u,65,0,2 u,12,73,0"
tasto_morto="d,ba,0,0,1 u,ba,0,0"
faccina="d,0,d83d,0,1 d,0,de00,0,1 u,0,de00,0"
alt_s="d,12,0,2,1 d,53,73,2,1 u,53,73,2 u,12,0,0"
ctrl_z="d,11,0,8,1 d,5a,1a,8,1 u,5a,1a,8 u,11,0,0"

printf 'Primo A 1.00\r\nSecondo B 2.00\r\nTerzo C 3.00\r\nQuarto D 4.00\r\nQuinto E 5.00\r\nSesto F 6.00\r\n' \
  > "$work/run/sei.txt"
# From the first record: modifiers alone are no key, "s" twice by its
# repeat count, "s" typed as Alt+115, a dead key waits, "s", then a
# character of two surrogate halves is one key: not "s", so the listing
# ends at the fifth record and the pause waits.
avvia "t,v t,sei$cr $modificatori $s_due_volte $alt_115 $tasto_morto t,s $faccina"
screen "Elenco del file - sei.txt - terminato"
pannello | grep -qP '^\s+Nome :\s+Quinto$' || fail "the listing did not end at the fifth record"
sleep 0.5
pannello | grep -qF "Digita la scelta" && fail "a surrogate pair counted as two keys"
echo "PASSED: repeat counts, Alt+keypad, lone modifiers, dead keys, surrogate pairs"

# Alt+S is no "s": the file is not re-created.
avvia "t,l t,sei$cr $alt_s"
screen "Creazione annullata..."
[ "$(wc -l < "$work/run/sei.txt")" = 6 ] || fail "Alt+S re-created the file"
echo "PASSED: Alt+letter names nothing"

avvia "$ctrl_z"
screen "Programma terminato"
finito 0
avvia "t,v $ctrl_z t,$cr"
screen "Programma terminato"
finito 0
pannello | grep -qF "File non trovato" && fail "Ctrl+Z first in a line was taken for a name"
echo "PASSED: Ctrl+Z at a key and first in a line end the input"

# A name typed with a character beyond the BMP reaches the disk whole.
printf 'Niccol\xc3\xb2 Rossi 12.50\r\n' > "$work/run/città😀.txt"
avvia "t,v t,citt d,0,e0,0,1 $faccina t,$cr"
screen "[m] per tornare al menu' principale"
pannello | grep -qP '^\s+Nome :\s+Niccolò$' || fail "città😀.txt was not found"
echo "PASSED: a line with a surrogate pair names its file"
