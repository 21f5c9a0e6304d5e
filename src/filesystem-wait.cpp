// The lock wait: how long it lasts, its notice, and the retries within it.

#include <chrono>
#include <thread>

#include "filesystem-wait.h"

namespace {
int attesalucchetto = 10000;
void (*avvisoattesa)() = nullptr;
}  // namespace

void impostaattesalucchetto(int millisecondi) { attesalucchetto = millisecondi; }

void impostaavvisoattesa(void (*avviso)()) { avvisoattesa = avviso; }

Attesa iniziaattesa() {
  return {std::chrono::steady_clock::now() + std::chrono::milliseconds(attesalucchetto), false};
}

bool attendi(Attesa& a, const std::function<bool()>& prova) {
  for (;;) {
    if (prova()) return true;
    if (std::chrono::steady_clock::now() >= a.limite) return false;
    if (!a.avvisata && avvisoattesa != nullptr) avvisoattesa();
    a.avvisata = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}
