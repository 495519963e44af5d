#pragma once
// One question bank in memory and its text file format. Texts stay
// scrambled; a question's Codice is its position in the file.

#include <filesystem>
#include <string>

#include "argomenti.h"
#include "quesiti.h"

class cDocumento {
public:
    cDocumento();

    cArgomenti& Argomenti() { return m_argomenti; }
    const cArgomenti& Argomenti() const { return m_argomenti; }
    cQuesiti& Quesiti() { return m_quesiti; }
    const cQuesiti& Quesiti() const { return m_quesiti; }

    int NumRisposte() const { return m_numRisposte; }
    // Also hands the value to the question collection.
    void SetNumRisposte(int n);

    bool UseIDGazzetta = false;

    void Clear();

    // Replaces the content with the bank at `path`. Bad lines and fields are
    // absorbed one by one; a missing file leaves the document empty.
    void LoadFromText(const std::filesystem::path& path);
    // Parses a bank already in memory (same rules).
    void LoadFromBuffer(std::string_view data);

    // Reads only the leading block of topic lines.
    void LoadArgomentiFromText(const std::filesystem::path& path);

    // Writes the bank (R5: too when NumRisposte is 5). The file is replaced
    // only when everything was written; false on any failure, for example a
    // question without topic.
    bool SaveToFile(const std::filesystem::path& path) const;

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
};
