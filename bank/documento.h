#pragma once
// One question bank in memory and its text file format. Texts stay
// scrambled; a question's Codice is its position in the file.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "bank/argomenti.h"
#include "bank/edizione.h"
#include "bank/quesiti.h"

class cDocumento {
public:
    cDocumento();

    cArgomenti& Argomenti() { return m_argomenti; }
    const cArgomenti& Argomenti() const { return m_argomenti; }
    cQuesiti& Quesiti() { return m_quesiti; }
    const cQuesiti& Quesiti() const { return m_quesiti; }

    // The edition of the loaded bank: its own lines (ED:, ES:, EQ:, LG:) or,
    // without an ED: line, the built-in one.
    const cEdizione& Edizione() const { return m_edizione; }
    void SetEdizione(cEdizione edizione) { m_edizione = std::move(edizione); }

    int NumRisposte() const { return m_numRisposte; }
    // Also hands the value to the question collection.
    void SetNumRisposte(int n);

    bool UseIDGazzetta = false;

    void Clear();

    // No bank line comes near this length; a longer one means the file is
    // no bank (a sparse or binary file) and is not held in memory.
    static constexpr std::size_t kMaxRiga = 16 * 1024 * 1024;

    // Replaces the content with the bank at `path`. Bad lines and fields are
    // absorbed one by one. A file that cannot be read as a whole (missing,
    // unreadable, a line beyond kMaxRiga, memory exhausted) leaves the
    // document empty and gives false; callers that need no reason may
    // ignore the result.
    bool LoadFromText(const std::filesystem::path& path);
    // Parses a bank already in memory (same rules).
    bool LoadFromBuffer(std::string_view data);

    // Reads only the lines before the first question: the topics and the
    // edition; false, with no topics, when the file cannot be read.
    bool LoadArgomentiFromText(const std::filesystem::path& path);

    // Writes the bank (R5: too when NumRisposte is 5). The file is replaced
    // only when everything was written; false on any failure, for example a
    // question without topic.
    bool SaveToFile(const std::filesystem::path& path) const;
    // What SaveToFile writes; nothing for a bank it cannot write.
    std::optional<std::string> TestoFile() const;

    // Official numbers of the first and last question of the topic's first
    // contiguous run; 0 and 0 for a topic without questions.
    void GetRangePerArgomento(const ArgomentoPtr& argomento, int& nPrimoID, int& nUltimoID) const;

    // Builds a fresh statistics file of Count x 20 zero bytes for this bank,
    // replacing any existing one. Failures are silent: a later open tells.
    void InitializeRecordBase(const std::filesystem::path& path) const;

private:
    cArgomenti m_argomenti;
    cQuesiti m_quesiti;
    int m_numRisposte = 4;
    cEdizione m_edizione;
};
