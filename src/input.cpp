// The console's reads: a key, a line, a file name's line.  The input's
// state is one `Ingresso`, the console's own.

#include "input.h"

#include <cctype>

#include "field.h"
#include "input-buffer.h"
#include "input-line.h"
#include "line-ends.h"
#include "screen.h"

namespace {

Ingresso stato;

/// Before any read: once the input has ended, nothing more is read.
void primadileggere() {
  if (stato.finito && stato.inpos == stato.inlen) throw FineIngresso();
  svuotasegrande();
}

/// Decodes one key from the input buffer; returns its first byte, or -1 at
/// the end of input.
int decodificatasto() {
  saltadopocr(stato);
  for (;;) {
    if (!attendibyte(stato)) return -1;
    unsigned char c = prossimobyte(stato);
    if (saltafineincollata(stato, c)) {
      ++stato.inpos;
      continue;
    }
    if (c == stato.piattaforma.caratteri.fineingresso) {
      chiudiingresso(stato);
      return -1;
    }
    std::size_t k = misuratastoinarrivo(stato);
    if (prendimarcaincolla(stato, k)) continue;
    c = prossimobyte(stato);
    stato.inpos += k;
    // A pasted answer stands on a line of its own: its line end is no line.
    dopofineriga(stato, c);
    return c;
  }
}

/// One key read by the platform itself, or owed by the last one's repeat
/// count; -1 at the end of input.
int prenditastonativo() {
  if (stato.tastidovuti > 0) {
    --stato.tastidovuti;
    return stato.tastoripetuto;
  }
  svuotauscita();
  Tasto t = stato.piattaforma.leggitastonativo();
  if (t.tipo != Tasto::kTasto) {
    stato.finito = true;
    return -1;
  }
  stato.tastoripetuto = t.primo;
  stato.tastidovuti = t.volte > 1 ? t.volte - 1 : 0;
  return t.primo;
}

/// Reads a line from the buffer as it comes: piped, or edited by a Windows
/// console, whose echo the screen then holds.  In a console the
/// end-of-input byte ends the input first in a line and is dropped anywhere
/// else.
void leggirigadiretta(Campo& f, bool console) {
  bool letto = false;  // at least one byte of the line came
  const int fine = stato.piattaforma.caratteri.fineingresso;
  while (attendibyte(stato)) {
    char c = stato.byte[stato.inpos++];
    if (console && static_cast<unsigned char>(c) == fine) {
      if (letto) continue;
      chiudiingresso(stato);
      break;
    }
    letto = true;
    if (c == '\n') break;
    if (console && c != '\r') annotaschermo(&c, 1);
    aggiungibyte(f, c);
  }
  if (!letto) throw FineIngresso();
  if (console) annotaschermo("\n", 1);
}

}  // namespace

void avviaingresso(const Piattaforma& p, bool utf8) {
  stato = Ingresso{};
  stato.piattaforma = p;
  stato.utf8 = utf8;
  stato.vista.semplice = p.semplice;
  stato.riprendi = riprendiingresso;
}

char leggitasto() {
  primadileggere();
  int c;
  if (stato.piattaforma.leggitastonativo != nullptr) {
    c = prenditastonativo();
  } else if (stato.piattaforma.ingressoterminale) {
    c = decodificatasto();
  } else {
    c = attendibyte(stato) ? static_cast<unsigned char>(stato.byte[stato.inpos++]) : -1;
  }
  if (c < 0) throw FineIngresso();
  return static_cast<char>(std::tolower(c));
}

void leggirigafile(char* campo, std::size_t capacita) {
  stato.completa = capacita;
  stato.dopotab = false;
  try {
    leggiriga(campo, capacita);
  } catch (const FineIngresso&) {
    stato.completa = 0;
    throw;
  }
  stato.completa = 0;
}

void leggiriga(char* campo, std::size_t capacita) {
  primadileggere();
  Campo f{campo, capacita};
  stato.tastidovuti = 0;  // keys owed by a repeat count do not go into a line
  if (!stato.piattaforma.ingressoterminale) leggirigadiretta(f, false);
  else if (stato.piattaforma.righeacaratteri) leggirigadiretta(f, true);
  else if (!leggirigaeditata(stato, f)) throw FineIngresso();
  chiudicampo(f, stato.piattaforma.righeacaratteri);
}
