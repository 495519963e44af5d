#pragma once
// The bank preparation steps behind quorvia-bank, as plain functions so that
// the tests can call them without starting the program.

#include <string>
#include <string_view>
#include <vector>

class cDocumento;

namespace BancoTool {

// Lines of a text file without their ends: CR LF or a bare LF ends a line; a
// last line without end still counts, the empty rest after a final end does
// not.
std::vector<std::string_view> Righe(std::string_view data);

// The shipped form of a plain bank: the text of every "QD:" line and of every
// line starting with "R" is scrambled after its first three characters; all
// other lines are copied. Every line is ended with CR LF.
std::string CifraBancoPiano(std::string_view piano);

// The last character of every non-empty line, joined (the language table).
std::string UltimeLettere(std::string_view testo);

struct Esito {
    std::string riepilogo;             // one line: topics, questions, answers, cancelled
    std::vector<std::string> problemi; // one line each, UTF-8
};

// Checks a loaded bank as the trainer will use it: the edition's topic
// count, the answer count, and per question its topic, correct slot,
// difficulty, official number (present and unique) and every text (clean
// scrambling, readable characters, not empty once converted for display).
Esito ControllaBanco(const cDocumento& doc);

// Every question in display form (UTF-8), for reading a bank by eye.
std::string MostraBanco(const cDocumento& doc);

} // namespace BancoTool
