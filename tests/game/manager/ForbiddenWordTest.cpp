#include "manager/ForbiddenWord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "manager/DataAssets.h"
#include "utils/ResetRegistry.h"

namespace {

class ForbiddenWordTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    void TearDown() override {
        if (!savedDir.empty()) DataAssets::setAssetDir(savedDir);
        ResetRegistry::fresh();
    }
    // Serves an asset folder holding only this word list.
    void useList(const std::string& text) {
        savedDir = DataAssets::assetDir();
        // One folder per process: the cases of this suite run side by side as separate processes.
        dir = std::filesystem::temp_directory_path() / ("quendal-words-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / std::string(ForbiddenWord::Words), std::ios::binary) << text;
        DataAssets::setAssetDir(dir.string());
    }
    std::string savedDir;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(ForbiddenWordTest, TheEmbeddedListIsOnePatternOfWords) {
    EXPECT_FALSE(ForbiddenWord::forbiddenWords.has_value());
    EXPECT_FALSE(ForbiddenWord::containsWord(""));
    ASSERT_TRUE(ForbiddenWord::forbiddenWords.has_value());
    ASSERT_TRUE(ForbiddenWord::limitWordsRegExp && ForbiddenWord::limitWordsRegExp->ok())
        << ForbiddenWord::limitWordsRegExp->error();
    const std::string& words = *ForbiddenWord::forbiddenWords;
    EXPECT_EQ(words.find('\n'), std::string::npos);
    // No empty entry: one would match every text.
    EXPECT_EQ(words.find("||"), std::string::npos);
    EXPECT_NE(words.front(), '|');
    EXPECT_NE(words.back(), '|');

    struct Case {
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"管理员", true},
        {"我是管理员小王", true},      // inside a longer text
        {"ADMIN", true},               // another letter case
        {"SuperAdmin007", true},
        {"the Game Master", true},     // a phrase with a blank
        {"VIP8888", true},             // letters and digits
        {"q8q", true},                 // "." takes any character
        {"q测q", true},
        {"李逍遥", false},
        {"tester", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ForbiddenWord::containsWord(c.text), c.refused) << c.text;
}

TEST_F(ForbiddenWordTest, TheListIsReadOnceAndTestsDoNotDependOnEachOther) {
    useList("\xEF\xBB\xBF" "abc|d.f\n");
    EXPECT_TRUE(ForbiddenWord::containsWord("xxABCxx"));
    EXPECT_EQ(*ForbiddenWord::forbiddenWords, "abc|d.f");
    // Changing the file changes nothing until the next start.
    std::ofstream(dir / std::string(ForbiddenWord::Words), std::ios::binary) << "zzz";
    EXPECT_FALSE(ForbiddenWord::containsWord("zzz"));
    EXPECT_TRUE(ForbiddenWord::containsWord("d\nf"));
    EXPECT_TRUE(ForbiddenWord::containsWord("abc"));
    EXPECT_FALSE(ForbiddenWord::containsWord("ab"));
    std::filesystem::remove_all(dir);
}

TEST_F(ForbiddenWordTest, AMissingOrBrokenListRefusesNothing) {
    useList("");
    EXPECT_FALSE(ForbiddenWord::containsWord("anything"));
    ForbiddenWord::reset();
    std::ofstream(dir / std::string(ForbiddenWord::Words), std::ios::binary) << "abc|(def";
    EXPECT_FALSE(ForbiddenWord::containsWord("abc"));
    std::filesystem::remove_all(dir);
}
