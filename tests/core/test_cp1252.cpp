// Windows-1252 conversion at the GUI edge: the bytes 0x80-0x9F are where a
// Latin-1 shortcut goes wrong.

#include "cp1252.h"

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
    for (const std::string overlong : {std::string("\xC0\x80"), std::string("\xE0\x80\xBC"),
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

} // namespace
