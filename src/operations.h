// The four operations that the menu reaches.  Each asks for its own file
// name, runs to its end on its own screens and returns to the menu.

#ifndef VELMORA_OPERATIONS_H_
#define VELMORA_OPERATIONS_H_

/// [L]: creates an empty data file, or re-creates an existing one once the
/// user confirms.  Ends with a pause.
void creafile();

/// [A]: appends checked employee records, one per screen, to an existing
/// data file, each durable as soon as its salary is accepted.
void aggiungi();

/// [V]: shows the employees of a data file one per screen.  Ends with a
/// pause.
void visualizza();

/// [D]: empties an existing data file after an explicit yes.  Ends with a
/// pause.
void cancelladatifile();

#endif  // VELMORA_OPERATIONS_H_
