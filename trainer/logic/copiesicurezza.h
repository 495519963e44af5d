#pragma once
// The dated backups of one installed bank, for the window "Copie di
// sicurezza": the same listing, restoring and pruning that
// `quorvia-bank backup` runs (tools/bancotool.h), on the data folder in use.
// Texts are for the window (QString); nothing here shows anything.

#include <QString>

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/bancotool.h"
#include "bank/bloccodati.h"

namespace ModCopieSicurezza {

// The data folder held exclusively while a bank, its statistics, its log or
// its backups change, as the bank tool holds it; the trainer's own shared
// hold is let go meanwhile and taken again.
class cBloccoEsclusivo {
public:
    cBloccoEsclusivo();
    ~cBloccoEsclusivo();
    cBloccoEsclusivo(const cBloccoEsclusivo&) = delete;
    cBloccoEsclusivo& operator=(const cBloccoEsclusivo&) = delete;

    bool Preso() const { return m_bPreso; }
    // Who holds the folder, when not taken.
    QString Errore() const;

private:
    bool m_bRiprendi;
    bool m_bPreso = false;
    Cartelle::cBloccoDati m_blocco;
};

// One backup as the window lists it.
struct cCopia {
    std::string sTimbro;  // "AAAAMMGG-hhmmss", as in the file names
    QString sData;        // "GG/MM/AAAA hh:mm:ss"
    QString sContenuto;   // "banco proprio, statistiche, registro"
    BancoTool::CopiaSicurezza copia;
};

// Every backup of the bank file `sFile` in the data folder, newest first.
std::vector<cCopia> Elenco(const std::string& sFile);

// "20240305-093000" -> "05/03/2024 09:30:00"; the stamp itself when it is
// not one.
QString DataDelTimbro(const std::string& sTimbro);

// The bank `sFile` is found elsewhere when the data folder holds none: the
// shipped one in the program folder or the installed shared data. Empty for
// a bank of the data folder's own.
std::filesystem::path Altrove(const std::string& sFile);

// The question asked before restoring `copia` of `sFile`: which files in
// use become dated backups first, and which come back.
QString DomandaRipristino(const std::string& sFile, const cCopia& copia);

// The question asked before pruning to the newest `nTenute`; empty when
// there is nothing to remove.
QString DomandaPotatura(const std::string& sFile, std::size_t nTenute);

struct cEsito {
    bool ok = false;
    QString sTesto; // what was done, or why not, one line each
};

// A removed bank whose backups are left, for "Banche tolte".
struct cBancaTolta {
    std::string sFile; // "prova.dat"
    QString sNome;     // its own title in the newest backup, else as the list would name it
    QString sData;     // of the newest backup, "GG/MM/AAAA hh:mm:ss"
    std::string sTimbro;
    std::size_t nCopie = 0;
};

// Every bank of the data folder that only backups hold, other than those
// `elencate` (the list "Banche dati" shows), by file name; the bank tool's
// BancoTool::BancheTolte.
std::vector<cBancaTolta> BancheTolte(const std::vector<std::string>& elencate);

// Restoring and pruning hold the data folder's lock exclusively, as the bank
// tool does, and refuse with who holds it when another program does.

// Brings the backup `sTimbro` of `sFile` back into use, `quando` naming the
// backups of what is in use now.
cEsito Ripristina(const std::string& sFile, const std::string& sTimbro,
                  std::time_t quando = std::time(nullptr));

// Removes every backup of `sFile` but the newest `nTenute`.
cEsito Pota(const std::string& sFile, std::size_t nTenute);

} // namespace ModCopieSicurezza
