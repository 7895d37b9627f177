#include "utils/WordPattern.h"

#include <gtest/gtest.h>

#include <string>

TEST(WordPattern, SearchesForContainmentOnWholeCharacters) {
    struct Case {
        const char* pattern;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"abc|管理员|q.q", "xxabcxx", true},
        {"abc|管理员|q.q", "我是管理员啊", true},
        {"abc|管理员|q.q", "ab c", false},
        {"abc|管理员|q.q", "", false},
        // "." takes one whole character, Chinese or not, and line breaks too.
        {"q.q", "q测q", true},
        {"q.q", "q\nq", true},
        {"q.q", "qq", false},
        {"q.q", "q测试q", false},
        // Words with blanks and digits.
        {"game master|vip888", "the Game  Master", false},
        {"game master|vip888", "THE GAME MASTER", true},
        {"game master|vip888", "vip8888", true},
        // A character is never split: the second byte of one character does not start another.
        {"\xE7\xAE\xA1", "\xE7\xAE\xA1", true},
        {"\xAE", "\xE7\xAE\xA1", false},
        // Groups, classes, quantifiers and anchors.
        {"a(b|c)+d", "xabcbd", true},
        {"a(?:b|c){2}d", "abcd", true},
        {"a(?:b|c){2}d", "abd", false},
        {"[0-9]{3,}", "ab12c", false},
        {"[0-9]{3,}", "ab123c", true},
        {"[^a-z]", "abc", false},
        {"[^a-z]", "abC", false},  // C is a letter a-z without regard to case
        {"[^a-z]", "ab1", true},
        {"\\d\\s\\w", "1 x", true},
        {"^ab", "cab", false},
        {"ab$", "cab", true},
        {"a\\.b", "axb", false},
        {"a\\.b", "a.b", true},
        {"colou?r", "COLOR", true},
        {"x*", "", true},
        // Empty loops end.
        {"(a*)*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaac", false},
    };
    for (const auto& c : cases) {
        WordPattern p(c.pattern);
        ASSERT_TRUE(p.ok()) << c.pattern << ": " << p.error();
        EXPECT_EQ(p.search(c.text), c.found) << c.pattern << " in \"" << c.text << "\"";
    }
}

TEST(WordPattern, LettersMatchWithoutRegardToCaseBeyondAscii) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"ÉCOLE", "une école"},    // Latin-1
        {"łódź", "ŁÓDŹ"},          // Latin Extended-A
        {"ΣΟΦΙΑ", "σοφια"},        // Greek
        {"σ", "Σ"},                // and the final sigma
        {"ς", "Σ"},
        {"москва", "МОСКВА"},     // Cyrillic
        {"ёж", "ЁЖ"},
        {"ＡＢＣ", "ａｂｃ"},      // full-width
        {"[а-я]+", "ПРИВЕТ"},
    };
    for (const auto& c : cases) {
        WordPattern p(c.pattern);
        ASSERT_TRUE(p.ok()) << c.pattern;
        EXPECT_TRUE(p.search(c.text)) << c.pattern << " in " << c.text;
    }
    // Case folding can be switched off, and it never equates different letters.
    EXPECT_FALSE(WordPattern("ABC", {false, true}).search("abc"));
    EXPECT_FALSE(WordPattern("ß").search("ss"));
    EXPECT_FALSE(WordPattern("a").search("à"));
    // Without dotAll "." stops at a line break.
    EXPECT_FALSE(WordPattern("a.b", {true, false}).search("a\nb"));
}

TEST(WordPattern, SyntaxErrorsMatchNothing) {
    for (const char* bad : {"(ab", "ab)", "[ab", "*a", "a{3,1}", "(?=a)", "\\1", "a\\", "\\bword", "a{5000}"}) {
        WordPattern p(bad);
        EXPECT_FALSE(p.ok()) << bad;
        EXPECT_FALSE(p.error().empty()) << bad;
        EXPECT_FALSE(p.search("ab ab word aaaaa")) << bad;
    }
    // A "{" that starts no quantifier is itself, as in the usual dialect.
    WordPattern brace("a{b");
    ASSERT_TRUE(brace.ok());
    EXPECT_TRUE(brace.search("xa{by"));
}

TEST(WordPattern, ManyAlternativesOverALongText) {
    std::string pattern, text;
    for (int i = 0; i < 2000; ++i) pattern += (i ? "|" : "") + std::string("词") + std::to_string(i) + "x";
    for (int i = 0; i < 500; ++i) text += "词1y";
    WordPattern p(pattern);
    ASSERT_TRUE(p.ok());
    EXPECT_FALSE(p.search(text));
    EXPECT_TRUE(p.search(text + "词1999X"));
}
