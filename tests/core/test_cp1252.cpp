// Windows-1252 conversion at the GUI edge: the bytes 0x80-0x9F are where a
// Latin-1 shortcut goes wrong.

#include "bank/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Carattere {
    unsigned char byte;
    char32_t unicode;
    const char* utf8;
};

class Cp1252Caratteri : public testing::TestWithParam<Carattere> {};

TEST_P(Cp1252Caratteri, MapBothWays) {
    const auto& p = GetParam();
    const std::string byte(1, static_cast<char>(p.byte));
    EXPECT_EQ(Cp1252::ToUnicode(p.byte), p.unicode);
    EXPECT_EQ(Cp1252::FromUnicode(p.unicode), p.byte);
    EXPECT_EQ(Cp1252::ToUtf8(byte), p.utf8);
    EXPECT_EQ(Cp1252::FromUtf8(p.utf8), byte);
}

INSTANTIATE_TEST_SUITE_P(Tabella, Cp1252Caratteri,
                         testing::Values(Carattere{'A', U'A', "A"},
                                         Carattere{0x80, U'\u20AC', "\xE2\x82\xAC"}, // euro
                                         Carattere{0x85, U'\u2026', "\xE2\x80\xA6"}, // ellipsis
                                         Carattere{0x92, U'\u2019', "\xE2\x80\x99"}, // apostrophe
                                         Carattere{0x93, U'\u201C', "\xE2\x80\x9C"},
                                         Carattere{0x9F, U'\u0178', "\xC5\xB8"},
                                         Carattere{0x81, U'\u0081', "\xC2\x81"}, // undefined
                                         Carattere{0xA7, U'\u00A7', "\xC2\xA7"},
                                         Carattere{0xE8, U'\u00E8', "\xC3\xA8"},
                                         Carattere{0xFF, U'\u00FF', "\xC3\xBF"}));

TEST(Cp1252, EveryByteSurvivesUtf8AndBack) {
    std::string tutti;
    for (int c = 0; c < 256; ++c)
        tutti += static_cast<char>(c);
    EXPECT_EQ(Cp1252::FromUtf8(Cp1252::ToUtf8(tutti)), tutti);
}

TEST(Cp1252, BadUtf8AndForeignCharactersBecomeTheReplacement) {
    EXPECT_EQ(Cp1252::FromUtf8("a\xE4\xB8\xAD"
                               "b"),
              "a?b"); // a CJK character
    EXPECT_EQ(Cp1252::FromUtf8("a\xFF"
                               "b",
                               '#'),
              "a#b");
    // A sequence cut off by the end of the text must not be read past.
    const std::string tronco = Cp1252::FromUtf8("ab\xE2\x82");
    ASSERT_GE(tronco.size(), 3u);
    EXPECT_EQ(tronco.substr(0, 2), "ab");
    EXPECT_EQ(tronco.find_first_not_of('?', 2), std::string::npos);
    EXPECT_EQ(Cp1252::FromUtf8("\xC3"), "?");
    // Overlong forms of NUL, "<" and "A" are refused, not decoded.
    for (const std::string& overlong : {std::string("\xC0\x80"), std::string("\xE0\x80\xBC"),
                                       std::string("\xF0\x80\x81\x81"), std::string("\xC1\x81")}) {
        const std::string convertito = Cp1252::FromUtf8("a" + overlong + "b");
        EXPECT_EQ(convertito.front(), 'a');
        EXPECT_EQ(convertito.back(), 'b');
        EXPECT_EQ(convertito.substr(1, convertito.size() - 2).find_first_not_of('?'), std::string::npos)
            << convertito;
    }
    EXPECT_EQ(Cp1252::FromUnicode(U'\u4E2D'), -1);
}

TEST(Cp1252, LetterCaseCoversAccentedAndCodePageLetters) {
    EXPECT_EQ(Cp1252::ToLower("ATTUALIT\xC0 \x8A\x8C\x8E\x9F"), "attualit\xE0 \x9A\x9C\x9E\xFF");
    EXPECT_EQ(Cp1252::ToUpper("attualit\xE0 \x9A\x9C\x9E\xFF"), "ATTUALIT\xC0 \x8A\x8C\x8E\x9F");
    // Signs are not letters.
    EXPECT_EQ(Cp1252::ToLower("\xD7\xF7\x80"), "\xD7\xF7\x80");
    EXPECT_TRUE(Cp1252::EqualsNoCase("Attualit\xE0", "ATTUALIT\xC0"));
    EXPECT_FALSE(Cp1252::EqualsNoCase("Storia", "Storie"));
    EXPECT_FALSE(Cp1252::EqualsNoCase("Storia", "Storia "));
}

// --- plain files as people save them ----------------------------------------

struct CasoPiano {
    const char* nome;
    std::string dati;
    bool utf8;
};

class TestoPiano : public testing::TestWithParam<CasoPiano> {};

// Every spelling of the same two lines gives the same Windows-1252 text
// (line ends are left alone; the bank tool normalises them).
TEST_P(TestoPiano, GivesTheSameCodePageText) {
    const auto& c = GetParam();
    const auto t = Cp1252::DaTestoPiano(c.dati);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.utf8, c.utf8);
    std::string senzaCr;
    for (char ch : t.testo)
        if (ch != '\r')
            senzaCr += ch;
    EXPECT_EQ(senzaCr, "AM:Attualit\xE0 \x80 \x93x\x94\nQD:Perch\xE9?\n");
}

INSTANTIATE_TEST_SUITE_P(
    Codifiche, TestoPiano,
    testing::Values(
        CasoPiano{"Utf8Lf", "AM:Attualit\xC3\xA0 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D\nQD:Perch\xC3\xA9?\n", true},
        CasoPiano{"Utf8CrLf",
                  "AM:Attualit\xC3\xA0 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D\r\nQD:Perch\xC3\xA9?\r\n", true},
        CasoPiano{"Utf8Bom",
                  "\xEF\xBB\xBF" "AM:Attualit\xC3\xA0 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D\nQD:Perch\xC3\xA9?\n",
                  true},
        CasoPiano{"Cp1252CrLf", "AM:Attualit\xE0 \x80 \x93x\x94\r\nQD:Perch\xE9?\r\n", false},
        CasoPiano{"Cp1252Lf", "AM:Attualit\xE0 \x80 \x93x\x94\nQD:Perch\xE9?\n", false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(TestoPianoRifiuti, NamesLineAndCharacterTheCodePageLacks) {
    // U+0142 (l with stroke) on line 3, after a CR LF and a LF line.
    const auto t = Cp1252::DaTestoPiano("AM:\xC3\xA8\r\nQI:1,1,1,1\nQD:\xC5\x82\xC3\xB3\n");
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.riga, 3);
    EXPECT_EQ(t.carattere, U'\u0142');
    EXPECT_TRUE(t.testo.empty());
    // A C1 control written in UTF-8 is no Windows-1252 character either.
    const auto c1 = Cp1252::DaTestoPiano("\xC2\x81\n");
    EXPECT_FALSE(c1.ok);
    EXPECT_EQ(c1.carattere, U'\u0081');
}

TEST(TestoPianoRifiuti, BrokenUtf8AfterAMarkIsRefused) {
    // Without the mark such bytes would be read as Windows-1252.
    const auto t = Cp1252::DaTestoPiano("\xEF\xBB\xBF" "a\nb\xE8 c\n");
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.riga, 2);
    EXPECT_EQ(t.carattere, 0u);
}

TEST(TestoPianoRifiuti, PlainAsciiPassesUnchanged) {
    const auto t = Cp1252::DaTestoPiano("AM:Storia\r\n");
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(t.testo, "AM:Storia\r\n");
}

// A UTF-8 file with one byte of another code page: taken as Windows-1252
// it would turn every accented letter into two wrong ones.
TEST(TestoPianoRifiuti, Utf8MixedWithOtherBytesIsRefusedAtTheFirstStrayByte) {
    const auto t = Cp1252::DaTestoPiano("AM:Libert\xC3\xA0\nQI:1,1,1,1\nR1:Torino \xE0 ok\nR2:\xE8\n");
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.rifiuto, Cp1252::Rifiuto::Misto);
    EXPECT_EQ(t.riga, 3);
    EXPECT_EQ(t.carattere, 0xE0u);
    EXPECT_EQ(t.rigaUtf8, 1);
    // The stray byte may come first, too.
    const auto prima = Cp1252::DaTestoPiano("a\xE0\nb\n\xE2\x80\x9C" "c\n");
    EXPECT_EQ(prima.rifiuto, Cp1252::Rifiuto::Misto);
    EXPECT_EQ(prima.riga, 1);
    EXPECT_EQ(prima.rigaUtf8, 3);
}

struct CasoUtf16 {
    const char* nome;
    std::string dati;
    bool utf16;
};

class Utf16 : public testing::TestWithParam<CasoUtf16> {};

TEST_P(Utf16, IsRecognisedAndRefused) {
    EXPECT_EQ(Cp1252::SembraUtf16(GetParam().dati), GetParam().utf16);
    const auto t = Cp1252::DaTestoPiano(GetParam().dati);
    EXPECT_EQ(!t.ok && t.rifiuto == Cp1252::Rifiuto::Utf16, GetParam().utf16);
}

std::string Utf16Le(std::string_view ascii) {
    std::string out;
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string Utf16Be(std::string_view ascii) {
    std::string out;
    for (const char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Utf16,
    testing::Values(CasoUtf16{"LittleEndianWithMark", "\xFF\xFE" + Utf16Le("AM:Storia\r\n"), true},
                    CasoUtf16{"BigEndianWithMark", "\xFE\xFF" + Utf16Be("AM:Storia\r\n"), true},
                    CasoUtf16{"LittleEndianWithoutMark", Utf16Le("AM:Storia\r\nAM:Geografia\r\n"), true},
                    CasoUtf16{"Utf8", "AM:Libert\xC3\xA0\r\n", false},
                    CasoUtf16{"CodePage", "AM:Libert\xE0\r\n", false},
                    CasoUtf16{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
