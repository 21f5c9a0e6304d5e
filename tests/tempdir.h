// A scratch directory for one test, removed with everything in it.

#ifndef VELMORA_TESTS_TEMPDIR_H_
#define VELMORA_TESTS_TEMPDIR_H_

#include <filesystem>
#include <string>

class CartellaTemporanea {
 public:
  CartellaTemporanea();
  ~CartellaTemporanea();
  CartellaTemporanea(const CartellaTemporanea&) = delete;
  CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;

  const std::string& percorso() const { return percorso_; }
  /// The path of `nome` inside the directory.
  std::string file(const std::string& nome) const { return percorso_ + "/" + nome; }
  void scrivi(const std::string& nome, const std::string& contenuto) const;
  /// The whole content of `nome`, or "<missing>" when it cannot be read.
  std::string leggi(const std::string& nome) const;

 private:
  std::string percorso_;
};

/// A scratch directory that is the current directory while it lives; the
/// one before is current again at its end.
class CartellaCorrente {
 public:
  CartellaCorrente();
  ~CartellaCorrente();
  CartellaCorrente(const CartellaCorrente&) = delete;
  CartellaCorrente& operator=(const CartellaCorrente&) = delete;

  const CartellaTemporanea& cartella() const { return cartella_; }

 private:
  CartellaTemporanea cartella_;
  std::filesystem::path prima_;
};

#endif  // VELMORA_TESTS_TEMPDIR_H_
