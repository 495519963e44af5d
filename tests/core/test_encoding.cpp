// Scrambling of texts (CodificaTesto / DecodificaTesto) and the display
// conversion FormattaTesto.

#include "bank/encoding.h"
#include "bank/quesito.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

namespace {

using ModEncoding::CodificaTesto;
using ModEncoding::DecodificaPulita;
using ModEncoding::DecodificaTesto;
using ModEncoding::FormattaTesto;
using ModEncoding::kAlfabeto;

// Expected cipher texts are built from alphabet positions, so the tests hold whatever letters the
// alphabet uses.
std::string Simboli(std::initializer_list<int> posizioni) {
    std::string s;
    for (const int p : posizioni)
        s += kAlfabeto[static_cast<std::size_t>(p)];
    return s;
}

// Five 5-bit groups hold 25 bits, one more than the 24 bits of three bytes.
TEST(CodificaTesto, MapsThreeBytesToFiveSymbolsLowestGroupFirst) {
    // a b c = 97 98 99: v = 0x616263 gives the 5-bit groups 3 19 24 2 6.
    EXPECT_EQ(CodificaTesto("abc"), Simboli({3, 19, 24, 2, 6}));
}

TEST(CodificaTesto, EmptyTextGivesEmptyTextBothWays) {
    EXPECT_EQ(CodificaTesto(""), "");
    EXPECT_EQ(CodificaTesto("", true), "");
    EXPECT_EQ(DecodificaTesto(""), "");
}

// A started group of three costs five symbols: 3 bytes give 5 symbols, 4 give 10, 10 give 20.
TEST(CodificaTesto, LengthIsFiveSymbolsPerStartedGroupOfThree) {
    for (std::size_t n = 1; n <= 10; ++n) {
        const std::string testo(n, 'x');
        EXPECT_EQ(CodificaTesto(testo).size(), 5 * ((n + 2) / 3)) << n;
    }
}

// "Roma" is four bytes, so its second group is "a" plus two padding spaces. That group encodes
// exactly like "a  ", and decoding returns the two spaces.
TEST(CodificaTesto, PadsTheLastGroupWithSpacesThatComeBackOnDecoding) {
    const std::string cifrato = CodificaTesto("Roma");
    ASSERT_EQ(cifrato.size(), 10u);
    EXPECT_EQ(DecodificaTesto(cifrato), "Roma  ");
    EXPECT_EQ(cifrato.substr(5), CodificaTesto("a  "));
}

// Seven bytes make three groups, with one dash between each pair of groups and none at the ends. A
// single group gets no dash at all.
TEST(CodificaTesto, DashesSeparateGroupsOnly) {
    const std::string senza = CodificaTesto("abcdefg");
    const std::string con = CodificaTesto("abcdefg", true);
    EXPECT_EQ(con, senza.substr(0, 5) + "-" + senza.substr(5, 5) + "-" + senza.substr(10, 5));
    EXPECT_EQ(CodificaTesto("abc", true), CodificaTesto("abc"));
}

// 256 bytes are 85 full groups and one byte left over, so the last group is padded with two
// spaces.
TEST(CodificaTesto, EveryByteValueSurvivesTheRoundTrip) {
    std::string tutti;
    for (int c = 0; c < 256; ++c)
        tutti += static_cast<char>(c);
    const std::string cifrato = CodificaTesto(tutti);
    EXPECT_TRUE(DecodificaPulita(cifrato));
    EXPECT_EQ(DecodificaTesto(cifrato), tutti + "  ");
    // Every output character must be an alphabet symbol, whatever the input byte.
    for (const char s : cifrato)
        EXPECT_NE(kAlfabeto.find(s), std::string_view::npos);
}

// Thirty-two symbols give one per 5-bit value. Alphanumeric symbols can never be confused with the
// dash separator.
TEST(Alfabeto, HasThirtyTwoDistinctSymbolsWithoutDashOrDot) {
    ASSERT_EQ(kAlfabeto.size(), 32u);
    for (std::size_t i = 0; i < kAlfabeto.size(); ++i) {
        // The cast to unsigned char keeps isalnum defined for any char value.
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(kAlfabeto[i]))) << i;
        // find returns the first match, which equals i only if no earlier symbol repeats this one.
        EXPECT_EQ(kAlfabeto.find(kAlfabeto[i]), i) << "repeated symbol " << kAlfabeto[i];
    }
}

// The same clear text must come out of every spelling the decoder accepts.
struct Variante {
    // A name for the test report and a function that rewrites a cipher text in another spelling.
    const char* nome;
    std::string (*forma)(const std::string& cifrato);
};

class DecodificaVarianti : public testing::TestWithParam<Variante> {};

TEST_P(DecodificaVarianti, GivesTheSameClearText) {
    const std::string chiaro = "Qual \xE8 la capitale d'Italia?";
    const std::string cifrato = CodificaTesto(chiaro);
    // The result is compared with decoding the plain cipher rather than with chiaro: 28 bytes
    // leave one over, so decoding adds two padding spaces.
    EXPECT_EQ(DecodificaTesto(GetParam().forma(cifrato)), DecodificaTesto(cifrato));
}

INSTANTIATE_TEST_SUITE_P(
    Forme, DecodificaVarianti,
    testing::Values(
        Variante{"LowerCase",
                 [](const std::string& s) {
                     // Every symbol is lower-cased, so the decoder must ignore letter case.
                     std::string l = s;
                     for (char& c : l)
                         c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                     return l;
                 }},
        Variante{"Dashes",
                 [](const std::string& s) { return CodificaTesto(DecodificaTesto(s), true); }},
        Variante{"DashesEverywhere",
                 [](const std::string& s) {
                     // A doubled dash at the start and a dash after every symbol: dashes anywhere
                     // are skipped.
                     std::string d = "--";
                     for (const char c : s) {
                         d += c;
                         d += '-';
                     }
                     return d;
                 }},
        Variante{"OneStraySymbol", [](const std::string& s) { return s + "Q"; }},
        Variante{"FourStraySymbols", [](const std::string& s) { return s + "7MZK"; }}),
    [](const auto& info) { return std::string(info.param.nome); });

// Input the encoder cannot have made: decoding yields something of the right
// length and never reads or writes out of bounds (the sanitizer build
// watches), and DecodificaPulita says it is not clean.
struct Sporco {
    // A named input, with the decoded length expected from it.
    const char* nome;
    std::string testo;
    std::size_t lunghezza; // of the decoded text
};

class DecodificaSporca : public testing::TestWithParam<Sporco> {};

TEST_P(DecodificaSporca, NeverFailsAndIsNotClean) {
    const auto& p = GetParam();
    // Three bytes come out per five non-dash characters, whether or not the characters are valid
    // symbols. "Q7MZ." gives 3, ten punctuation marks give 6, and "Q7M" gives 0.
    EXPECT_EQ(DecodificaTesto(p.testo).size(), p.lunghezza);
    EXPECT_FALSE(DecodificaPulita(p.testo));
}

// The last two cases use only alphabet symbols, yet still fail the clean check: one carries more
// than 24 bits and one is an incomplete group.
INSTANTIATE_TEST_SUITE_P(
    Casi, DecodificaSporca,
    testing::Values(Sporco{"SymbolOutsideAlphabet", "Q7MZ.", 3},
                    Sporco{"Punctuation", "!!!!!?????", 6},
                    Sporco{"HighBytes", std::string("\xFF\x80\xE8\x9F\x01", 5), 3},
                    Sporco{"NulBytes", std::string("\0\0\0\0\0", 5), 3},
                    // Fifth symbol at position 16 or more: a value of 2^24 or above.
                    Sporco{"ValueAbove24Bits", std::string(4, kAlfabeto[0]) + kAlfabeto[16], 3},
                    Sporco{"LargestValue", std::string(5, kAlfabeto[31]), 3},
                    Sporco{"IncompleteGroupOnly", "Q7M", 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// A fixed seed keeps the 5000 random inputs the same in every run.
TEST(DecodificaTesto, RandomBytesNeverBreakTheDecoder) {
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> len(0, 64);
    for (int i = 0; i < 5000; ++i) {
        std::string s(static_cast<std::size_t>(len(gen)), '\0');
        // Odd rounds use any byte. Even rounds use an alphabet symbol about two times in three and
        // a dash otherwise.
        for (char& c : s)
            c = static_cast<char>(i % 2 ? byte(gen)
                                        : (byte(gen) % 3 ? kAlfabeto[byte(gen) % 32] : '-'));
        // Every character except the dash counts toward a group, even one outside the alphabet.
        // For example, 12 such characters give two groups, that is 6 bytes.
        std::size_t simboli = 0;
        for (const char c : s)
            simboli += c != '-';
        EXPECT_EQ(DecodificaTesto(s).size(), simboli / 5 * 3);
        (void)DecodificaPulita(s);
    }
}

// The empty text is clean, and so is encoder output with or without dashes.
TEST(DecodificaPulita, AcceptsWhatTheEncoderWrites) {
    EXPECT_TRUE(DecodificaPulita(""));
    EXPECT_TRUE(DecodificaPulita(CodificaTesto("Articolo 1")));
    EXPECT_TRUE(DecodificaPulita(CodificaTesto("Articolo 1", true)));
}

TEST(DecodificaPulita, RefusesStraySymbolsAtTheEnd) {
    // "Articolo 1" is 10 bytes, which makes 4 groups of 20 symbols. "Q7" leaves two symbols that
    // form no group.
    EXPECT_FALSE(DecodificaPulita(CodificaTesto("Articolo 1") + "Q7"));
}

// ---------------------------------------------------------------------------
// FormattaTesto

struct Formato {
    // bDescrizione picks question-text handling over answer handling; bLowerCase has effect only
    // on question text, as the Minuscole rows show.
    const char* nome;
    std::string testo;
    bool bDescrizione;
    bool bLowerCase;
    std::string atteso;
};

class FormattaTestoTabella : public testing::TestWithParam<Formato> {};

// Both the one-pass form and the step-by-step form.
TEST_P(FormattaTestoTabella, Converts) {
    const auto& p = GetParam();
    // Two implementations are run on the same input, and each must give the expected text on its
    // own.
    EXPECT_EQ(FormattaTesto(p.testo, p.bDescrizione, p.bLowerCase), p.atteso);
    EXPECT_EQ(ModEncoding::FormattaTestoPassoPasso(p.testo, p.bDescrizione, p.bLowerCase),
              p.atteso);
}

// Every row of the substitution table, each search written in some letter
// case (the search ignores it).
INSTANTIATE_TEST_SUITE_P(
    Entita, FormattaTestoTabella,
    testing::Values(Formato{"Br", "a<br>b", true, false, "a\r\nb"},
                    Formato{"BrCapitals", "a<BR>b<Br>c", false, false, "a\r\nb\r\nc"},
                    Formato{"Alpha", "&alpha;", true, false, "alfa"},
                    Formato{"Beta", "&BETA;", true, false, "beta"},
                    Formato{"Gamma", "&gamma;", true, false, "gamma"},
                    Formato{"Delta", "&Delta;", true, false, "delta"},
                    Formato{"Sect", "art. &sect; 2", true, false, "art. \xA7 2"},
                    Formato{"Plusmn", "&plusmn;1", true, false,
                            "\xB1"
                            "1"},
                    Formato{"Deg", "90&deg;", true, false, "90\xB0"},
                    Formato{"Middot", "a&middot;b", true, false,
                            "a\xB7"
                            "b"},
                    Formato{"Sup1", "x&sup1;", true, false, "x\xB9"},
                    Formato{"Sup2", "m&SUP2;", true, false, "m\xB2"},
                    Formato{"Sup3", "m&sup3;", true, false, "m\xB3"},
                    Formato{"Gt", "3 &gt; 2", true, false, "3 > 2"},
                    Formato{"Lt", "2 &LT; 3", true, false, "2 < 3"},
                    Formato{"Le", "a &le; b", true, false, "a <= b"},
                    Formato{"Ge", "a &ge; b", true, false, "a >= b"},
                    Formato{"Ne", "a &ne; b", true, false, "a <> b"},
                    Formato{"Infin", "&infin;", true, false, "[infinito]"},
                    Formato{"Laquo", "&laquo;x&raquo;", true, false, "\xABx\xBB"},
                    Formato{"Iquest", "&iquest;Qu\xE9?", true, false, "\xBFQu\xE9?"},
                    Formato{"Mu", "10 &mu;m", true, false, "10 \xB5m"},
                    Formato{"Amp", "Rossi &amp; figli", true, false, "Rossi & figli"},
                    Formato{"Pound", "&pound;5", true, false,
                            "\xA3"
                            "5"},
                    Formato{"Pi", "2&pi;r", true, false, "2PIr"},
                    Formato{"Euro", "10 &euro;", true, false, "10 \x80"},
                    Formato{"Dollar", "&#36;5", true, false, "$5"},
                    Formato{"At", "a&#64;b", true, false, "a@b"},
                    Formato{"Rarr", "a &rarr; b", true, false, "a --> b"},
                    Formato{"Lambda", "&lambda;", true, false, "[lambda]"},
                    Formato{"Xi", "&Xi;", true, false, "[xi]"},
                    Formato{"Psi", "&psi;", true, false, "[psi]"},
                    Formato{"CurlyQuotes",
                            "\x93"
                            "Roma\x94",
                            false, false, "\"Roma\""}),
    [](const auto& info) { return std::string(info.param.nome); });

// Runs of two or more spaces collapse to one, underline tags become double angle brackets, and one
// byte expands to three dots.
INSTANTIATE_TEST_SUITE_P(
    Markup, FormattaTestoTabella,
    testing::Values(Formato{"Empty", "", true, true, ""},
                    Formato{"PlainTextUnchanged", "Chi scrisse la Divina Commedia?", true, false,
                            "Chi scrisse la Divina Commedia?"},
                    Formato{"Underline", "la <u>legge</u> dice", true, false, "la <<legge>> dice"},
                    Formato{"UnderlineAnyCase", "<U>Roma</U> e <u>Milano</U>", false, false,
                            "<<Roma>> e <<Milano>>"},
                    Formato{"ThreeSpaces", "a   b", true, false, "a b"},
                    Formato{"FiveSpaces", "a     b  c", false, false, "a b c"},
                    Formato{"Ellipsis", "ecc\x85", true, false, "ecc..."},
                    Formato{"AllAtOnce", "Costa   <U>dieci</U> &EURO;", true, false,
                            "Costa <<dieci>> \x80"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The steps run in a fixed order, each on the result of the one before.
INSTANTIATE_TEST_SUITE_P(Ordine, FormattaTestoTabella,
                         testing::Values(
                             // "&amp;" runs after "&gt;" and "&lt;": the entity it makes stays.
                             Formato{"AmpThenGtStays", "&amp;gt;", true, false, "&gt;"},
                             Formato{"AmpThenLtStays", "&amp;lt;", true, false, "&lt;"},
                             // Underline tags are replaced before entities make new ones.
                             Formato{"EscapedUnderlineStays", "&lt;u&gt;x&lt;/u&gt;", true, false,
                                     "<u>x</u>"},
                             // "<br>" is row 1, before "&lt;" and "&gt;" make one.
                             Formato{"EscapedBrStays", "&lt;br&gt;", true, false, "<br>"},
                             // Spaces are merged before "<br>" becomes a line break.
                             Formato{"SpacesAroundBr", "a  <br>  b", true, false, "a \r\n b"},
                             // The "&" left by "&amp;" still meets the rows after it.
                             Formato{"AmpThenPi", "&amp;pi;", true, false, "PI"},
                             Formato{"AmpThenEuro", "x&AMP;Euro;", true, false, "x\x80"},
                             Formato{"AmpTwiceThenPi", "&amp;amp;pi;", true, false, "&amp;pi;"},
                             Formato{"AmpAmpThenEuro", "&amp;&amp;euro;", true, false, "&\x80"},
                             // The tags' own "<" and ">" take part in later searches.
                             Formato{"OpenTagThenSlash", "<u>/u>", true, false, "<>>"},
                             Formato{"OpenTagMakesBr", "<u>br>", true, false, "<\r\n"},
                             Formato{"CloseTagEndsBr", "<br</u>", true, false, "\r\n>"},
                             Formato{"OpenTagNotRescanned", "<<u>u>", true, false, "<<<u>"},
                             Formato{"BothTagsMakeBr", "<u>br</u>", true, false, "<\r\n>"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Lower-casing keeps the first character as it is and lowers the rest, including the listed bytes
// above ASCII. For example, "Quale ARTICOLO della Costituzione?" keeps its Q and lowers the C of
// Costituzione.
INSTANTIATE_TEST_SUITE_P(
    Minuscole, FormattaTestoTabella,
    testing::Values(Formato{"QuestionLowered", "Quale ARTICOLO della Costituzione?", true, true,
                            "Quale articolo della costituzione?"},
                    Formato{"FirstCharacterKept",
                            "\xC8"
                            "CCO TUTTO",
                            true, true,
                            "\xC8"
                            "cco tutto"},
                    Formato{"AccentedLetters", "PERCH\xC9 \xC8 COS\xCC", true, true,
                            "Perch\xE9 \xE8 cos\xEC"},
                    Formato{"CodePageLetters", "X\x8A\x8C\x9F", true, true, "X\x9A\x9C\xFF"},
                    // Lower case comes after the entities: "&PI;" has become "PI" by then.
                    Formato{"AfterEntities", "Il valore di &PI;", true, true, "Il valore di pi"},
                    Formato{"AnswerNeverLowered", "Quale ARTICOLO", false, true, "Quale ARTICOLO"},
                    Formato{"OptionOff", "Quale ARTICOLO", true, false, "Quale ARTICOLO"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Texts made of the pieces that meet in the conversion: the one-pass form
// gives what the steps give one after the other.
TEST(FormattaTesto, UnaPassataComeIPassiUnoDopoLAltro) {
    // Pieces of tags, entities, spaces and special bytes, chosen so that random joins create
    // overlaps between the substitution steps.
    const std::string pezzi[] = {"<",   "u",   "U",  ">",      "/",    "br",   "BR",  " ",
                                 "  ",  "&",   "amp;", "&amp;", "pi;",  "euro;", "&lt;", "gt;",
                                 "\x85", "\x93", "\x94", "x",     "#36;", ";",    "&PSI;", "lambda;"};
    // A fixed seed and up to 24 pieces per text give the same 20000 texts in every run.
    std::mt19937 gen(11);
    std::uniform_int_distribution<std::size_t> scelta(0, std::size(pezzi) - 1);
    std::uniform_int_distribution<int> lunghezza(0, 24);
    for (int i = 0; i < 20000; ++i) {
        std::string testo;
        for (int k = lunghezza(gen); k > 0; --k)
            testo += pezzi[scelta(gen)];
        // The low two bits of i cycle through all four flag combinations every four texts.
        const bool bDescrizione = (i & 1) != 0;
        const bool bLowerCase = (i & 2) != 0;
        // ASSERT stops at the first disagreement and prints the text that caused it.
        ASSERT_EQ(FormattaTesto(testo, bDescrizione, bLowerCase),
                  ModEncoding::FormattaTestoPassoPasso(testo, bDescrizione, bLowerCase))
            << testo;
    }
}

// ---------------------------------------------------------------------------
// Display properties of a question

TEST(VisualTesti, DecodeConvertAndTrim) {
    // Texts are stored encoded, and the Visual methods decode, convert and trim them.
    cQuesito q;
    q.Descrizione = CodificaTesto("  Roma  &amp; <u>Lazio</u>  ");
    // The two padding spaces that decoding adds are removed by the trim.
    q.SetRisposta(1, CodificaTesto("Roma")); // padded to six characters
    q.SetRisposta(2, CodificaTesto("  \x93"
                                   "CAPITALE\x94 "));
    // The ends are trimmed, the inner double space becomes one, &amp; becomes & and the underline
    // tags become double angle brackets.
    EXPECT_EQ(q.VisualDescrizione(), "Roma & <<Lazio>>");
    EXPECT_EQ(q.VisualRisposta(1), "Roma");
    // The answer gets the curly-quote conversion and the trim, but no lower case.
    EXPECT_EQ(q.VisualRisposta(2), "\"CAPITALE\"");
    // A slot never set comes back as an empty string, not an error.
    EXPECT_EQ(q.VisualRisposta(3), "");
}

// VisualDescrizione takes the lower-case flag; answers never get lower-cased.
TEST(VisualTesti, LowerCaseOptionReachesOnlyTheQuestionText) {
    cQuesito q;
    q.Descrizione = CodificaTesto("QUALE CITT\xC0?");
    q.SetRisposta(1, CodificaTesto("ROMA"));
    EXPECT_EQ(q.VisualDescrizione(true), "Quale citt\xE0?");
    EXPECT_EQ(q.VisualDescrizione(false), "QUALE CITT\xC0?");
    EXPECT_EQ(q.VisualRisposta(1), "ROMA");
}

// Only slots 1 to 5 are valid; 0 and 6 throw out_of_range rather than returning an empty text.
TEST(VisualTesti, AnswerSlotOutsideOneToFiveIsAnError) {
    cQuesito q;
    EXPECT_THROW((void)q.VisualRisposta(0), std::out_of_range);
    EXPECT_THROW((void)q.VisualRisposta(6), std::out_of_range);
}

} // namespace
