#!/usr/bin/env bash
# Drives velmora.exe under Wine's console inside tmux: create dati, add
# Anna / De Luca / 12.5, list it, clear it, exit.  Checks each screen, the
# bytes of dati.txt and the exit status.
# Then runs one piped session under Wine and with the Linux build, and
# compares the two outputs byte for byte.
# Usage: tests/wine-smoke.sh path/to/velmora.exe [path/to/linux/velmora]
set -euo pipefail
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
session=velmora-smoke-$$
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$work/run"
cp "$exe" "$work/run/velmora.exe"
echo "booting a fresh Wine prefix"
timeout 300 "$wine" wineboot -i > /dev/null 2>&1

tmux new-session -d -s "$session" -x 100 -y 40 \
  "cd '$work/run' && '$wine' velmora.exe; echo \$? > '$work/status'; sleep 600"

fail() {
  echo "FAILED: $1"
  tmux capture-pane -p -t "$session" | sed 's/^/  | /'
  exit 1
}
# Waits until the screen shows $1.
screen() {
  for _ in $(seq 300); do
    tmux capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the screen never showed: $1"
}
keys() { tmux send-keys -t "$session" "$@"; }
file_is() {
  local got
  got=$(od -An -c "$work/run/dati.txt" | tr -s ' ')
  [ "$got" = "$(printf '%s' "$1" | od -An -c | tr -s ' ')" ] || fail "dati.txt holds:$got"
}

screen "Digita la scelta..."
keys l;                 screen "Inserisci un nome per il file (max 14 caratteri) :"
keys dati Enter;        screen "File - dati.txt - creato correttamente"
[ -f "$work/run/dati.txt" ] || fail "dati.txt was not created"
keys x;                 screen "[A] Aggiungi dati dipendente"
keys a;                 screen "Inserisci il nome del file a cui aggiungere i dati :"
keys dati Enter;        screen "Nome :"
keys Anna Enter;        screen "Cognome :"
keys "De Luca" Enter;   screen "Stipendio :"
keys 12.5 Enter;        screen "Vuoi inserire i dati di unaltro dipendente (s / n)?"
file_is $'Anna De_Luca 12.50\r\n'
keys n;                 screen "Digita la scelta..."
keys v;                 screen "Inserisci il nome del file che contiene i dati :"
keys dati Enter;        screen "[m] per tornare al menu' principale"
tmux capture-pane -p -t "$session" | grep -qP '^\s+Cognome :\s+De_Luca$' || fail "no surname shown"
tmux capture-pane -p -t "$session" | grep -qP '^\s+Stipendio :\s+12\.5$' || fail "no salary shown"
keys m;                 screen "Elenco del file - dati.txt - terminato"
keys x;                 screen "[D] Cancella il contenuto di un file"
keys d;                 screen "Inserisci il nome del file da svuotare :"
keys dati Enter;        screen "del file andra perso. Continuare (s / n)"
keys x;                 keys s
screen "Cancellazione del contenuto eseguita!!"
file_is ""
keys x;                 screen "Digita la scelta..."
keys e;                 screen "Programma terminato"
keys x
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "exit status $(cat "$work/status" 2>/dev/null)"
echo "PASSED: velmora.exe under Wine's console"

if [ -x "$linux" ]; then
  sessione='ldati\nxadati\nAnna\nDe Luca\n12.5\nsUgo\nNeri\n1000000\nn'
  sessione+='vdati\nsxxLdati\nnxddati\nqnxe'
  mkdir -p "$work/win" "$work/linux"
  (cd "$work/win" && printf "$sessione" | "$wine" "$work/run/velmora.exe" > ../win.out)
  (cd "$work/linux" && printf "$sessione" | "$linux" > ../linux.out)
  cmp "$work/win.out" "$work/linux.out" || { echo "FAILED: piped output differs from Linux"; exit 1; }
  [ "$(tr -d '\r' < "$work/win/dati.txt")" = "$(cat "$work/linux/dati.txt")" ] ||
    { echo "FAILED: the data files differ beyond their line ends"; exit 1; }
  echo "PASSED: piped session byte for byte as on Linux"
fi

# Device names are never data files.
dispositivi=$(cd "$work/run" && printf 'vNUL\nxlCON\nxe' | "$wine" velmora.exe | tr -d '\f')
grep -qF $'!!Attenzione. File non trovato!!' <<< "$dispositivi" || { echo "FAILED: NUL was found"; exit 1; }
grep -qF 'Errore nella creazione del file!!' <<< "$dispositivi" || { echo "FAILED: CON was created"; exit 1; }
echo "PASSED: NUL and CON count as missing"
