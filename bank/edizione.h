#pragma once
// What varies between editions. A bank may carry its own edition in
// optional lines (ED:, ES:, EQ:, LG:, see data/README.md); a bank without an
// ED: line is the built-in edition, whose values are fixed here, so that
// both programs and the tools agree on it.

#include <cstddef>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace Edizione {

// Bank file of the built-in edition, in the program folder.
inline constexpr std::string_view kFileDati = "zel7.dat";

// Topics of the shipped bank of the built-in edition.
inline constexpr int kNumeroArgomenti = 10;

// Topics a bank may have.
inline constexpr int kMinArgomenti = 1;
inline constexpr int kMaxArgomenti = 99;

// First line of a session file; the trainer writes it, both programs check it.
inline constexpr std::string_view kIntestazioneSessione = "Quorvia ZEL7 SaveFile";

// Official numbers covered by the built-in language letter table.
inline constexpr int kPrimoIDLingue = 3997;
inline constexpr int kNumeroIDLingue = 598;

// The built-in exam simulation: 70 questions of any topic in 45 minutes.
inline constexpr int kDomandeEsame = 70;
inline constexpr int kMinutiEsame = 45;

} // namespace Edizione

// One exam quota: how many questions of a topic (0 = any) and difficulty
// (0 = any) the exam simulation draws.
struct cSetEsame {
    int IDArgomento = 0;
    int Difficolta = 0;
    int NumeroDomande = 0;

    bool operator==(const cSetEsame&) const = default;
};

// The official numbers of one foreign language.
struct cBloccoLingua {
    int nArgomento = 0; // the topic that holds the foreign languages
    char cLettera = 0;  // 'I', 'F', 'S' or 'T'
    int nPrimo = 0;     // official numbers nPrimo..nUltimo, inclusive
    int nUltimo = 0;

    bool operator==(const cBloccoLingua&) const = default;
};

// The edition a bank belongs to.
struct cEdizione {
    std::string sNome;    // the competition's name (ED:, Windows-1252); empty when built-in
    bool bPropria = false; // the bank names an edition of its own
    int nDomandeEsame = Edizione::kDomandeEsame;
    int nMinutiEsame = Edizione::kMinutiEsame;
    // The exam's quotas, in order. What they leave of the exam's questions
    // (all of them, without quotas) is drawn at random from the whole bank.
    std::vector<cSetEsame> quote;
    std::vector<cBloccoLingua> lingue;

    bool HaLingue() const { return !lingue.empty(); }
    // The language letter of an official number; 0 outside every block.
    char Lingua(int nIDGazzetta) const;
    // Whether a bank of `nArgomenti` topics can be of this edition: the
    // built-in one has exactly kNumeroArgomenti, an own one 1 to 99.
    bool ArgomentiAmmessi(int nArgomenti) const {
        return bPropria ? nArgomenti >= Edizione::kMinArgomenti && nArgomenti <= Edizione::kMaxArgomenti
                        : nArgomenti == Edizione::kNumeroArgomenti;
    }
    // The quotas the exam draws by: the given ones, then one of any topic
    // for the questions they leave.
    std::vector<cSetEsame> QuoteEsame() const;

    // The built-in edition: the exam above and the language blocks of
    // `tabella` (one letter per official number from kPrimoIDLingue on) in
    // topic `nArgomentoLingue`.
    static cEdizione Incorporata(std::string_view tabella, int nArgomentoLingue);

    bool operator==(const cEdizione&) const = default;
};

namespace Edizione {

// Limits of the edition lines.
inline constexpr std::size_t kMaxNome = 200;
inline constexpr int kMaxDomandeEsame = 1000;
inline constexpr int kMaxMinutiEsame = 24 * 60;

// True for a line of the edition (ED:, ES:, EQ:, LG:).
bool RigaEdizione(std::string_view riga);
// Applies one edition line to `e`: an empty result, or what is wrong with
// the line (UTF-8), and then `e` is left as it was.
std::string LeggiRiga(std::string_view riga, cEdizione& e);
// Every problem of the edition lines of the bank text `banco` whose topics
// number `nArgomenti`, with its line number: malformed lines, a quota or a
// language block naming a missing topic, quotas summing above the exam's
// questions, overlapping language ranges, repeated ED: or ES: lines, and
// edition lines without ED:.
std::vector<std::pair<int, std::string>> Controlla(std::string_view banco, int nArgomenti);
// The edition's lines as the bank file carries them (CR LF ends); nothing
// for the built-in edition.
std::string TestoRighe(const cEdizione& e);

} // namespace Edizione

