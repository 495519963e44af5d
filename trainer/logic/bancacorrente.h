#pragma once
// Which of the installed banks the trainer uses. The choice is remembered in
// the settings ("Banca" in section "ZEL7"); each bank keeps its own
// statistics, log and last set-up choices, named after its file, so that
// switching is nothing but naming another file: g_sFileDati.

#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/banche.h"
#include "trainer/logic/impostazioni.h"

namespace ModBancaCorrente {

// The settings key of the bank in use (its row: Impostazioni::kVoci).
inline constexpr const char* kBanca = Impostazioni::kBanca;

// The bank file the settings name, when it is a valid name and the bank is
// found; the built-in edition's file otherwise.
std::string FileRicordato();

// Makes `sFile` the bank in use: g_sFileDati, the name in titles
// (g_sTitoloConcorso), the exam simulation of its edition and, with
// `bRicorda`, the settings. Only the bank's head is read.
void Usa(const std::string& sFile, bool bRicorda = true);

// True when `sFile` is a valid bank file name and that bank is installed.
bool Installata(const std::string& sFile);

// The texts of the set-up screen's topic list for the bank in use, read
// from its file: 0 = "TUTTI GLI ARGOMENTI", k = the k-th topic; empty for
// an entry the list would not have.
std::function<std::string(int)> TestiArgomenti();

// What the set-up screen shows of the bank file `sFile`, from its head:
// its topic titles (Windows-1252), the exam's question count and whether
// it has a language block. The exam simulation becomes its edition's.
// `sErrore` says why the program must end when its topic count is not one
// its edition allows (the line for standard error); empty otherwise.
struct cTestaBanca {
    std::vector<std::string> titoli;
    int nDomandeEsame = 0;
    bool bLingue = false;
    std::string sErrore;
};
cTestaBanca LeggiTesta(const std::string& sFile);

// Every installed bank: those of the data folder and the shipped one.
std::vector<ModBanche::cBanca> Elenco();

// The display name of the bank file `sFile` (Windows-1252).
std::string NomeDi(const std::string& sFile);

// Sets the display name of `sFile`; false when the index cannot be written.
bool Rinomina(const std::string& sFile, const std::string& sNome);

// What a change to the list of banks did, or why it did not (UTF-8 lines).
struct cEsito {
    bool ok = false;
    QString sTesto;
};

// Installs the plain bank at `piano` as the bank named `sNome` (its file:
// ModBanche::FileDaNome), beside the others in the data folder, with the
// same checks and backups as quorvia-bank install --nome.
cEsito InstallaDaFile(const QString& piano, const QString& sNome);

// The same install for a plain bank already in memory (`piano`, as a plain
// bank file holds it), as the bank file `sFile` with the display name
// `sNome`; `sOrigine` names the text in a refusal.
cEsito InstallaTesto(std::string_view piano, const std::string& sFile, const QString& sNome,
                     const QString& sOrigine);

// Turns the bank `sFile` of the data folder, its statistics and its log into
// dated backups, and forgets its name. The bank in use and a shipped bank
// outside the data folder are refused.
cEsito Togli(const std::string& sFile);

// The share of the bank's questions consolidated (recalled with at least 90%
// a week from today), from its log and statistics; -1 when it cannot be
// read.
double QuotaConsolidata(const ModBanche::cBanca& banca);

// Settings section of the last set-up choices of the bank in use: "ZEL7"
// for the built-in edition's file, as always, "ZEL7/Banche/<base>" for the
// others.
QString SezioneScelte();

} // namespace ModBancaCorrente
