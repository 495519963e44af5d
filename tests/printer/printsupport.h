#pragma once
// Helpers of the printer tests: banks and sessions written on the fly, and a
// document layer that records instead of writing.

#include "printer/docx/application.h"
#include "printer/docx/document.h"
#include "printer/job/ccarteo.h"
#include "bank/quesito.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace printtest {

// A plain bank of `nArgomenti` topics ("Argomento 1"...) and `nQuesiti`
// questions of `nRisposte` answers: question c has official number 100 + c,
// topic ((c - 1) % nArgomenti) + 1, text "Domanda c", answers "Risposta c.k"
// and its correct answer in slot ((c - 1) % nRisposte) + 1. Windows-1252,
// CR LF, not yet scrambled.
std::string BancaPiana(int nArgomenti, int nQuesiti, int nRisposte = 3);

// Scrambles `piana` into `cartella`/zel7.dat.
void ScriviBanca(const std::filesystem::path& cartella, const std::string& piana);

// A print hand-off file as the trainer writes it: header, state line naming
// `banca`, position 0, the codes line, given and correct answers.
std::string Sessione(const std::string& codici, const std::string& banca = "zel7.dat",
                     const std::string& intestazione = "Quorvia ZEL7 SaveFile");

// A question with display texts made from clear texts (scrambled here).
QuesitoPtr Quesito(int nCodice, const std::string& domanda, std::vector<std::string> risposte,
                   int nCorretta, int nIDGazzetta = 0, int nDifficolta = 0,
                   ArgomentoPtr argomento = nullptr);

// What the recording layer saw; shared between the test and the layer.
struct Registro {
    bool bNonAvviabile = false;   // the factory returns no layer
    bool bFabbricaLancia = false; // the factory throws
    bool bSalvataggioFallisce = false;
    bool bAperturaFallisce = false;
    int nAvvii = 0;
    std::optional<docx::Document> documento; // the last document saved
    std::filesystem::path percorso;
    std::vector<std::filesystem::path> aperti;
};

// A CCarteo whose document layer records into `registro`.
std::unique_ptr<CCarteo> CarteoRegistrato(std::shared_ptr<Registro> registro);

// A byte sink that passes bytes to `inner` and fails once `nLimite` bytes
// have gone through, like a disk that fills up during the save.
class SinkCheSiRiempie : public docx::IByteSink {
public:
    SinkCheSiRiempie(std::unique_ptr<docx::IByteSink> inner, std::size_t nLimite);
    void Write(std::string_view bytes) override;
    void Commit() override;

private:
    std::unique_ptr<docx::IByteSink> m_inner;
    std::size_t m_restanti;
};

// Paragraph texts and style names of the body, tables left out.
struct Par {
    std::string testo;
    std::string stile;
    bool operator==(const Par&) const = default;
};
std::vector<Par> Paragrafi(const docx::Document& doc);

// The tables of the body, in order.
std::vector<const docx::Table*> Tabelle(const docx::Document& doc);

// Cell texts of a table, row by row.
std::vector<std::vector<std::string>> Celle(const docx::Table& t);

} // namespace printtest
