/*
 * Defines the trainer's process-wide state and the helpers that find its files. The settings
 * aliases are references bound once to members of g_oImpostazioni, so assigning the whole struct
 * (as Reset does) changes what they read without rebinding them. Every path starts from
 * CartellaProgramma, which a test may override. The data folder is derived from it and prepared
 * again on each call. The data-folder lock is one function-local object held between BloccaDati
 * and SbloccaDati, and termination goes through a replaceable function pointer.
 */
#include "trainer/logic/globals.h"

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>
#include <system_error>

#include "bank/bloccodati.h"
#include "bank/cartelle.h"
#include "bank/edizione.h"

namespace ModGlobal {

std::string g_sFileDati{Edizione::kFileDati};
std::string g_sTitoloConcorso;

cImpostazioniTest g_oImpostazioni;
// g_oImpostazioni is defined above these in the same file, so it exists when each reference is
// bound.
std::string& g_sArea = g_oImpostazioni.sArea;
int& g_nArgomento = g_oImpostazioni.nArgomento;
std::string& g_sArgomento = g_oImpostazioni.sArgomento;
int& g_nOrdine = g_oImpostazioni.nOrdine;
int& g_nNumero = g_oImpostazioni.nNumero;
int& g_nIDIniziale = g_oImpostazioni.nIDIniziale;
bool& g_bDontMixAnswers = g_oImpostazioni.bDontMixAnswers;
bool& g_bRecordErrors = g_oImpostazioni.bRecordErrors;
bool& g_bLowerCase = g_oImpostazioni.bLowerCase;
int& g_nOre = g_oImpostazioni.nOre;
int& g_nMinuti = g_oImpostazioni.nMinuti;

int g_nPosizione = 0;
int g_nEsatte = 0;

bool g_bStampaInSospeso = false;
bool g_bSaltaSalvataggio = false;

std::unique_ptr<cDocumento> g_oDocumento;
std::unique_ptr<cRecordBase> g_oRecordBase;
std::unique_ptr<cQuesiti> g_oQuesiti;

std::vector<cSetEsame> g_colSetEsame;
int g_nOreEsame = 0;
int g_nMinutiEsame = 0;

namespace {
// Empty means "not set": CartellaProgramma then falls back to the executable's folder.
std::filesystem::path s_cartella;
// Null selects TerminaProgrammaDefault in TerminaProgramma.
FnTermina s_termina = nullptr;
} // namespace

void Reset() {
    // The test, with its statistics handle, is released before the data-folder lock is let go.
    // s_cartella and s_termina are left as they are.
    RilasciaTest();
    SbloccaDati();
    g_sFileDati = std::string(Edizione::kFileDati);
    g_sTitoloConcorso.clear();
    g_oImpostazioni = {};
    g_nPosizione = 0;
    g_nEsatte = 0;
    g_bStampaInSospeso = false;
    g_bSaltaSalvataggio = false;
    g_colSetEsame.clear();
    g_nOreEsame = 0;
    g_nMinutiEsame = 0;
}

void RilasciaTest() {
    // The statistics file is closed first, so that nothing can be written
    // through it once its test is gone.
    g_oRecordBase.reset();
    g_oQuesiti.reset();
    g_oDocumento.reset();
}

std::filesystem::path CartellaProgramma() {
    // With no folder set and no QCoreApplication yet, the empty path is returned, so
    // PercorsoProgramma yields the bare relative name. The UTF-16 conversion keeps non-ASCII
    // folder names intact.
    if (s_cartella.empty() && QCoreApplication::instance() != nullptr)
        return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
    return s_cartella;
}

void ImpostaCartellaProgramma(std::filesystem::path cartella) {
    s_cartella = std::move(cartella);
}

std::filesystem::path PercorsoProgramma(const std::string& sNomeFile) {
    return CartellaProgramma() / sNomeFile;
}

std::filesystem::path CartellaDati() {
    const std::filesystem::path cartella = Cartelle::CartellaDati(CartellaProgramma());
    // Runs on every call, so callers get a prepared folder even if it was removed since an earlier
    // call.
    Cartelle::PreparaCartella(cartella);
    return cartella;
}

std::filesystem::path PercorsoDati(const std::string& sNomeFile) {
    return CartellaDati() / sNomeFile;
}

std::filesystem::path PercorsoBanco() {
    return Cartelle::TrovaBanco(CartellaProgramma(), g_sFileDati);
}

bool EsisteFileDati() {
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    return std::filesystem::is_regular_file(PercorsoBanco(), ec);
}

namespace {

Cartelle::cBloccoDati& BloccoDati() {
    // Built on first use and shared by every lock function below, so Preso() reflects the one
    // lock.
    static Cartelle::cBloccoDati blocco;
    return blocco;
}

} // namespace

bool BloccaDati(std::string* sErrore) {
    if (BloccoDati().Preso())
        return true;
    // An install takes well under a second; longer, and it is stuck or
    // waiting for an answer: say so rather than hang the window.
    if (BloccoDati().Prendi(CartellaDati(), Cartelle::ModoBlocco::Condiviso, kProgrammaBlocco,
                            std::chrono::milliseconds(1500)))
        return true;
    // The error text is optional; a null pointer just gets false.
    if (sErrore != nullptr)
        *sErrore = BloccoDati().Errore();
    return false;
}

void SbloccaDati() {
    BloccoDati().Rilascia();
}

bool DatiBloccati() {
    return BloccoDati().Preso();
}

std::string NomeFileStatistiche() {
    // For example, "zel7.dat" gives "zel7.dat.rec", while NomeFileLog gives "zel7.log" because it
    // drops the extension first.
    return g_sFileDati + ".rec";
}

std::string NomeFileLog() {
    return std::filesystem::path(g_sFileDati).stem().string() + ".log";
}

void TerminaProgrammaDefault(const std::string& sMotivo) {
    std::cerr << sMotivo << std::endl;
    std::exit(1);
}

void ImpostaTermina(FnTermina fn) {
    s_termina = fn;
}

void TerminaProgramma(const std::string& sMotivo) {
    // If the replacement returns, this returns too, and the caller must stop on its own.
    if (s_termina != nullptr)
        s_termina(sMotivo);
    else
        TerminaProgrammaDefault(sMotivo);
}

} // namespace ModGlobal
