#include "engine/TextPattern.h"

#include <gtest/gtest.h>

#include <string>

using engine::TextPattern;

TEST(TextPattern, FindsAnAlternativeAnywhereOnWholeCharacters) {
    struct Case {
        const char* pattern;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        // Entries as a word list holds them: Chinese, Latin with blanks, digits, one with ".".
        {"管理员|game master|vip888|q.q", "我是管理员啊", true},
        {"管理员|game master|vip888|q.q", "the GAME Master", true},
        {"管理员|game master|vip888|q.q", "the game  master", false},
        {"管理员|game master|vip888|q.q", "VIP8888", true},
        {"管理员|game master|vip888|q.q", "管理", false},
        {"管理员|game master|vip888|q.q", "", false},
        // "." takes one whole character, Chinese or not, and a line break too.
        {"q.q", "q测q", true},
        {"q.q", "q\nq", true},
        {"q.q", "qq", false},
        {"q.q", "q测试q", false},
        // Bytes that are no UTF-8 character are no character: "." never takes one, and they stop no search.
        {"q.q", "q\xAEq", false},
        {"admin", "\xFF\xFE" "admin", true},
        // Characters with a meaning keep it; escaped, they are themselves.
        {"100%中奖|a\\.b", "100%中奖了", true},
        {"100%中奖|a\\.b", "axb", false},
        {"100%中奖|a\\.b", "a.b", true},
        {"^ab|cd$", "xab", false},
        {"^ab|cd$", "xcd", true},
    };
    for (const auto& c : cases) {
        TextPattern p(c.pattern);
        ASSERT_TRUE(p.ok()) << c.pattern << ": " << p.error();
        EXPECT_EQ(p.search(c.text), c.found) << c.pattern << " in \"" << c.text << "\"";
    }
}

TEST(TextPattern, LettersMatchWithoutRegardToCaseBeyondAscii) {
    struct Case {
        const char* pattern;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {"ADMIN", "superadmin007", true},
        {"ÉCOLE", "une école", true},  // Latin-1
        {"łódź", "ŁÓDŹ", true},        // Latin Extended-A
        {"ΣΟΦΙΑ", "σοφια", true},      // Greek, and the final sigma
        {"σ", "ς", true},
        {"москва", "МОСКВА", true},   // Cyrillic
        {"ＡＢＣ", "ａｂｃ", true},    // full-width
        {"[а-я]+", "ПРИВЕТ", true},
        // Unicode's folding reaches a little further than upper-casing does.
        {"fuck", "fuc\u212A", true},  // the Kelvin sign
        {"shit", "\u017Fhit", true},  // the long s
        // Different letters stay different.
        {"ß", "ss", false},
        {"a", "à", false},
        {"abc", "ＡＢＣ", false},
    };
    for (const auto& c : cases) {
        TextPattern p(c.pattern);
        ASSERT_TRUE(p.ok()) << c.pattern << ": " << p.error();
        EXPECT_EQ(p.search(c.text), c.found) << c.pattern << " in " << c.text;
    }
}

TEST(TextPattern, APatternThatDoesNotCompileMatchesNothing) {
    // Unbalanced, look-arounds and back-references (which RE2 lacks), an oversized repeat, a byte
    // that is no UTF-8 character.
    for (const char* bad : {"(ab", "ab)", "[ab", "*a", "a{3,1}", "(?=a)", "(a)\\1", "a\\", "a{5000}", "\xAE"}) {
        TextPattern p(bad);
        EXPECT_FALSE(p.ok()) << bad;
        EXPECT_FALSE(p.error().empty()) << bad;
        EXPECT_FALSE(p.search("ab ab)) aaaaa \xAE")) << bad;
        EXPECT_FALSE(p.search("")) << bad;
    }
    // So does the pattern made for no list at all, where an empty pattern would match every text.
    const TextPattern none;
    EXPECT_TRUE(none.ok());
    EXPECT_FALSE(none.search(""));
    EXPECT_FALSE(none.search("anything"));
    // A "{" that starts no repeat is itself.
    EXPECT_TRUE(TextPattern("a{b").search("xa{by"));
}

TEST(TextPattern, PatternsThatBlowUpABacktrackingEngineAnswerInOnePass) {
    // Nested and overlapping repeats over a long run of what they repeat: a backtracking engine tries
    // exponentially many ways to split the run before it fails.
    const std::string run(20000, 'a');
    for (const char* pattern : {"(a*)*b", "(a|aa)+b", "(a+a+)+b", "(?:a|a?)+?b", "(.*a){12}b"}) {
        TextPattern p(pattern);
        ASSERT_TRUE(p.ok()) << pattern << ": " << p.error();
        EXPECT_FALSE(p.search(run)) << pattern;
        EXPECT_TRUE(p.search(run + "B")) << pattern;
    }
}

TEST(TextPattern, ManyAlternativesOverALongText) {
    std::string pattern, text;
    for (int i = 0; i < 2000; ++i) pattern += (i ? "|" : "") + std::string("词") + std::to_string(i) + "x";
    for (int i = 0; i < 500; ++i) text += "词1y";
    TextPattern p(pattern);
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_FALSE(p.search(text));
    EXPECT_TRUE(p.search(text + "词1999X"));
}
