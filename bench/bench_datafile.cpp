// Counting and reading records on generated data in a file in the page
// cache, and each scan alone on one block in memory, on every way it runs
// here.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "datafile.h"
#include "scan.h"

namespace {

/// A data file of `righe` records, written once per size.
std::string filedi(long righe) {
  std::string nome = "/tmp/velmora-bench-" + std::to_string(righe) + ".txt";
  if (access(nome.c_str(), R_OK) == 0) return nome;
  std::FILE* f = std::fopen(nome.c_str(), "wb");
  for (long i = 0; i < righe; ++i) std::fprintf(f, "Mario De_Luca %ld.50\n", i % 100000);
  std::fclose(f);
  return nome;
}

void Conto(benchmark::State& stato) {
  std::string nome = filedi(stato.range(0));
  for (auto _ : stato) {
    Maniglia file;
    Attesa a = iniziaattesa();
    if (!aprilettura(nome.c_str(), file, a)) std::abort();
    benchmark::DoNotOptimize(contodatifile(file));
    chiudifile(file);
  }
  stato.SetItemsProcessed(stato.iterations() * stato.range(0));
}
BENCHMARK(Conto)->Arg(1000)->Arg(1000000);

void LetturaRecord(benchmark::State& stato) {
  std::string nome = filedi(stato.range(0));
  Lettore l;
  for (auto _ : stato) {
    Maniglia file;
    Attesa a = iniziaattesa();
    if (!aprilettura(nome.c_str(), file, a)) std::abort();
    avvialettore(l, file);
    dipendente d;
    while (!solospazio(l) && leggirecord(l, d)) benchmark::DoNotOptimize(d.stipendio);
    chiudifile(file);
  }
  stato.SetItemsProcessed(stato.iterations() * stato.range(0));
}
BENCHMARK(LetturaRecord)->Arg(1000)->Arg(1000000);

// ---- the scans alone, on one block of each layout ----

/// One block, with the two bytes before it that counting reads: record
/// lines, blank lines, spaces, or blank lines as Windows ends them.
std::string blocco(int disposizione) {
  static const char* const righe[] = {"Mario Rossi 12345.50\n", "\n", " ", "\r\n"};
  std::string s = "\n\n";
  const char* riga = righe[disposizione];
  while (s.size() < 2 + kBlocco) s += riga;
  s.resize(2 + kBlocco);
  return s;
}

const unsigned char* byte(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data()) + 2;
}

template <typename Scansione>
void scansione(benchmark::State& stato, int disposizione, Scansione f) {
  const Via v = static_cast<Via>(stato.range(0));
  if (!viadisponibile(v)) {
    stato.SkipWithError("this way does not run here");
    return;
  }
  const std::string s = blocco(disposizione);
  for (auto _ : stato) benchmark::DoNotOptimize(f(byte(s), kBlocco, v));
  stato.SetBytesProcessed(stato.iterations() * static_cast<long>(kBlocco));
}

void ContaRecord(benchmark::State& stato) { scansione(stato, 0, contafinerighe); }
void ContaRigheVuote(benchmark::State& stato) { scansione(stato, 1, contafinerighe); }
void SaltaRigheVuote(benchmark::State& stato) { scansione(stato, 1, saltafinerighe); }
void SaltaSpazi(benchmark::State& stato) { scansione(stato, 2, saltaspazinelblocco); }
void SaltaRigheVuoteCrlf(benchmark::State& stato) { scansione(stato, 3, saltafinerighe); }

/// The ways by number: plain, SSE2, AVX2, NEON.
#define VELMORA_VIE \
  DenseRange(static_cast<int>(Via::semplice), static_cast<int>(Via::neon))->ArgName("Via")
BENCHMARK(ContaRecord)->VELMORA_VIE;
BENCHMARK(ContaRigheVuote)->VELMORA_VIE;
BENCHMARK(SaltaRigheVuote)->VELMORA_VIE;
BENCHMARK(SaltaSpazi)->VELMORA_VIE;
BENCHMARK(SaltaRigheVuoteCrlf)->VELMORA_VIE;

}  // namespace
