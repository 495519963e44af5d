#include "logic/globals.h"

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>
#include <system_error>

#include "cartelle.h"
#include "edizione.h"

namespace ModGlobal {

std::string g_sFileDati{Edizione::kFileDati};
std::string g_sTitoloConcorso;

std::string g_sArea;
int g_nArgomento = 0;
std::string g_sArgomento;
int g_nOrdine = 0;
int g_nNumero = 0;
int g_nIDIniziale = 0;
bool g_bDontMixAnswers = false;
bool g_bRecordErrors = false;
bool g_bLowerCase = false;
int g_nOre = 0;
int g_nMinuti = 0;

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
std::filesystem::path s_cartella;
FnTermina s_termina = nullptr;
} // namespace

void Reset() {
    RilasciaTest();
    g_sFileDati = std::string(Edizione::kFileDati);
    g_sTitoloConcorso.clear();
    g_sArea.clear();
    g_nArgomento = 0;
    g_sArgomento.clear();
    g_nOrdine = 0;
    g_nNumero = 0;
    g_nIDIniziale = 0;
    g_bDontMixAnswers = false;
    g_bRecordErrors = false;
    g_bLowerCase = false;
    g_nOre = 0;
    g_nMinuti = 0;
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
    return std::filesystem::is_regular_file(PercorsoBanco(), ec);
}

std::string NomeFileStatistiche() {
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
    if (s_termina != nullptr)
        s_termina(sMotivo);
    else
        TerminaProgrammaDefault(sMotivo);
}

} // namespace ModGlobal
