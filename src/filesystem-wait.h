// The lock wait: the one wait of an operation, within which every open that
// another program refuses and every lock that another writer holds is tried
// again, and the notice the user sees while it lasts.

#ifndef VELMORA_FILESYSTEM_WAIT_H_
#define VELMORA_FILESYSTEM_WAIT_H_

#include <chrono>
#include <functional>

/// The one wait of an operation, started by the operation itself: every
/// open that another program refuses and every lock that another writer
/// holds, from then up to the operation's next read of input, is tried
/// again until `limite` and no longer.  Nothing in the file system starts
/// one.
struct Attesa {
  std::chrono::steady_clock::time_point limite;
  bool avvisata;  // the notice has been given
};

/// Starts a wait as long as the lock wait.
Attesa iniziaattesa();

/// Calls `prova` until it returns true, every 25 ms, until the end of `a`;
/// returns whether it did.  Before the first retry of `a`, calls the
/// wait's notice, if any.
bool attendi(Attesa& a, const std::function<bool()>& prova);

/// Sets the lock wait, the length of every wait that iniziaattesa starts:
/// how long an operation waits for the lock of a data file that another
/// writer holds and (Windows) tries again the opens that another program
/// refuses, all within that one wait: 10 seconds unless set otherwise.
void impostaattesalucchetto(int millisecondi);

/// Sets a function that a lock wait calls once, just before its first retry,
/// so that whatever the user should see during the wait is shown; none
/// unless set (nullptr takes it away).  A lock or open that succeeds at once
/// calls nothing.
void impostaavvisoattesa(void (*avviso)());

#endif  // VELMORA_FILESYSTEM_WAIT_H_
