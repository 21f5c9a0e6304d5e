// The system's own calls of the data side, as the program makes them: the
// lock on its byte, which a second open of the file cannot take while the
// first one holds it and can once it is let go, and the table that a test
// binary's fake fills with its own calls around them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#endif

#include "syscalls.h"
#include "tempdir.h"

namespace {

#ifdef _WIN32
const Maniglia kNessuna = INVALID_HANDLE_VALUE;
#else
const Maniglia kNessuna = -1;
#endif

/// `nomefile` opened for reading and writing with the real open.
Maniglia apri(const std::string& nomefile) {
#ifdef _WIN32
  return chiamatereali.apri(std::filesystem::path(nomefile).wstring().c_str(),
                            GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
#else
  return chiamatereali.apri(nomefile.c_str(), O_RDWR | O_CLOEXEC);
#endif
}

TEST(ChiamateReali, IlLucchettoTieneFinoAlRilascio) {
#if !defined(_WIN32) && !defined(F_OFD_SETLK)
  GTEST_SKIP() << "no locks of an open file: one process's opens share its record lock";
#endif
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "Anna Rossi 1.00\n");
  Maniglia uno = apri(dir.file("dati.txt")), due = apri(dir.file("dati.txt"));
  ASSERT_NE(uno, kNessuna);
  ASSERT_NE(due, kNessuna);
  EXPECT_TRUE(chiamatereali.blocca(uno, false));
  EXPECT_FALSE(chiamatereali.blocca(due, false));
  chiamatereali.sblocca(uno, false);
  EXPECT_TRUE(chiamatereali.blocca(due, false));
  chiamatereali.sblocca(due, false);
  EXPECT_TRUE(chiamatereali.chiudi(uno));
  EXPECT_TRUE(chiamatereali.chiudi(due));
  EXPECT_EQ(dir.leggi("dati.txt"), "Anna Rossi 1.00\n");
}

/// A read moves on past what it read; a write goes at the end; a read at a
/// place reads there, and a move sets where the next read starts.
TEST(ChiamateReali, ScriveInFondoELeggeDove) {
  CartellaTemporanea dir;
  dir.scrivi("dati.txt", "Anna Rossi 1.00\n");
#ifdef _WIN32
  Maniglia file = apri(dir.file("dati.txt"));
#else
  Maniglia file = chiamatereali.apri(dir.file("dati.txt").c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
#endif
  ASSERT_NE(file, kNessuna);
  char dati[8];
  EXPECT_EQ(chiamatereali.leggiavanti(file, dati, 4), 4);
  EXPECT_EQ(std::string(dati, 4), "Anna");
  EXPECT_EQ(chiamatereali.leggiavanti(file, dati, 6), 6);
  EXPECT_EQ(std::string(dati, 6), " Rossi");
  EXPECT_EQ(chiamatereali.scrivi(file, "Bruno Neri 2.00\n", 16), 16);
  EXPECT_EQ(chiamatereali.leggi(file, dati, 5, 16), 5);
  EXPECT_EQ(std::string(dati, 5), "Bruno");
  EXPECT_EQ(chiamatereali.leggi(file, dati, 8, 32), 0);
  EXPECT_TRUE(chiamatereali.sposta(file, 11));
  EXPECT_EQ(chiamatereali.leggiavanti(file, dati, 4), 4);
  EXPECT_EQ(std::string(dati, 4), "1.00");
  EXPECT_TRUE(chiamatereali.tronca(file, 4));
  EXPECT_TRUE(chiamatereali.sincronizza(file));
  EXPECT_TRUE(chiamatereali.chiudi(file));
  EXPECT_EQ(dir.leggi("dati.txt"), "Anna");
}

}  // namespace
