#pragma once
// The user's state for one bank, read once and kept: the bank as its file
// holds it, the same bank with the chosen language's marks, its statistics,
// the log (its summary, every answer, each question's latest wrong answer),
// the history the memory model makes of them as of today, and the exam
// date. Windows ask here and never read the bank, the statistics or the log
// themselves, so that hovering a list or opening a window costs one read at
// most.
//
// What the trainer writes marks the state stale (Cambiati: an answer, a
// view, a mark, an extraction line, a reset or a restored backup); the next
// question reads the files again. Switching banks replaces the owner whole
// (StatoUtente() follows g_sFileDati and the program folder), so that no
// window keeps the old bank's state.

#include <QDate>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bank/documento.h"
#include "memoria/storico.h"
#include "stats/filelog.h"
#include "stats/recordbase.h"

class cStatoUtente {
public:
    // The bank file at `banco`, its statistics file and its log.
    cStatoUtente(std::filesystem::path banco, std::filesystem::path statistiche,
                 std::filesystem::path log);
    ~cStatoUtente();
    cStatoUtente(const cStatoUtente&) = delete;
    cStatoUtente& operator=(const cStatoUtente&) = delete;

    // Today's day number by the trainer's clock: the one place "today" is
    // worked out.
    static int Oggi();

    // The bank as its file holds it; null when it cannot be read.
    const cDocumento* Banco();
    // The bank with the marks of the foreign language `sArea` (the others'
    // questions excluded), as an exam sees it; null when it cannot be read.
    const cDocumento* BancoLingua(const std::string& sArea);

    // The statistics records of the bank's questions, record k-1 for Codice
    // k, read without opening the file for writing; zeros when the file is
    // missing or unreadable.
    const std::vector<cRecordSpec>& Statistiche();
    // The log's summary: answers per day, the first extraction line.
    const ModLog::cRiepilogoLog& Log();
    // Day number of each question's latest wrong answer, by Codice (0 =
    // none).
    const std::vector<int>& UltimoErrore();

    // The memory model's history as of today: every answer of the log
    // (those a wrong clock dated after today or before the first test left
    // out and counted), the statistics' counts for questions the log lacks,
    // weights fitted to the history. Null when the bank cannot be read.
    const ModMemoria::cStorico* Storico();

    // The candidate's exam date, remembered in the settings; none by
    // default. Its day number, 0 without one.
    std::optional<QDate> DataEsame();
    void ImpostaDataEsame(std::optional<QDate> data);
    int GiornoEsame();

    // The files changed: what came from them is read again when asked.
    void Dimentica();

    // How many times the log was read since the owner was made (tests).
    int LettureLog() const { return m_nLettureLog; }

private:
    void LeggiLog();
    void Aggiorna();

    std::filesystem::path m_percorsoBanco;
    std::filesystem::path m_percorsoStatistiche;
    std::filesystem::path m_percorsoLog;
    std::uint64_t m_nGenerazione = 0;

    bool m_bBancoLetto = false;
    std::unique_ptr<cDocumento> m_oBanco;
    std::unique_ptr<cDocumento> m_oBancoLingua;
    std::string m_sAreaLingua;

    bool m_bStatisticheLette = false;
    std::vector<cRecordSpec> m_statistiche;
    std::error_code m_erroreStatistiche;
    std::int64_t m_nStatisticheGuaste = 0;

    bool m_bLogLetto = false;
    ModLog::cRiepilogoLog m_riepilogo;
    std::vector<ModMemoria::cEvento> m_eventi;
    std::vector<int> m_ultimoErrore;
    int m_nLettureLog = 0;

    std::unique_ptr<ModMemoria::cStorico> m_oStorico;
    int m_nOggiStorico = 0;

    bool m_bDataLetta = false;
    std::optional<QDate> m_dataEsame;
};

namespace ModStatoUtente {

// The owner of the bank in use (g_sFileDati in the program folder), made on
// first use and made anew when the bank or the program folder changes.
cStatoUtente& StatoUtente();
// Drops the owner: the next StatoUtente() starts from the files.
void Sostituisci();
// The trainer wrote the statistics, the log or both.
void Cambiati();

// Drops the owner when it goes: for code that changes a bank's files
// (install, removal, a restored backup).
struct cRileggiAllaFine {
    cRileggiAllaFine() = default;
    cRileggiAllaFine(const cRileggiAllaFine&) = delete;
    cRileggiAllaFine& operator=(const cRileggiAllaFine&) = delete;
    ~cRileggiAllaFine() { Sostituisci(); }
};

} // namespace ModStatoUtente
