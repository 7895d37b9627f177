/*
 * Checks how the program finds its own folder and, from it, its data folders. A lookup first
 * consults a note file beside the program, made of name=path lines; without a usable entry it
 * falls back to share/quendal next to the program's folder. The tests pass in a temporary bin
 * folder, so the layout of the real installation plays no part.
 */
#include "engine/ProgramFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "progfolder-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and tmpl
        // holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        bin = root / "bin";
        fs::create_directories(bin);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void writeNote(const std::string& text) {
        // Opening the stream truncates the file, so each case sees its own note and nothing from
        // the case before.
        std::ofstream(bin / std::string(engine::kBuildFoldersFile), std::ios::binary) << text;
    }
    fs::path root;
    fs::path bin;
};

TEST_F(ProgramFolderTest, IsTheFolderOfTheRunningProgram) {
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(engine::programFolder(), exe.parent_path());
}

TEST_F(ProgramFolderTest, InstalledProgramReadsTheShareFolderBesideItsOwn) {
    EXPECT_EQ(engine::dataFolder("assets", bin), root / "share" / "quendal" / "assets");
    EXPECT_EQ(engine::dataFolder("fixtures", bin), root / "share" / "quendal" / "fixtures");
}

TEST_F(ProgramFolderTest, BuildTreeNoteNamesTheFolders) {
    struct Case {
        const char* note;
        const char* name;
        fs::path expected;  // relative: under the share folder, or under bin when it starts with "bin"
    };
    const std::vector<Case> cases = {
        {"assets=/src/assets\ngenerated=/build/generated\n", "assets", "/src/assets"},
        {"assets=/src/assets\ngenerated=/build/generated\n", "generated", "/build/generated"},
        {"assets=/src/assets\r\ngenerated=/build/generated\r\n", "generated", "/build/generated"},
        {"assets=/src/assets", "assets", "/src/assets"},
        // a name that merely starts like another is not it
        {"assets2=/elsewhere\nassets=/src/assets\n", "assets", "/src/assets"},
        {"assetsx=/elsewhere\n", "assets", "share/quendal/assets"},
        // an empty or malformed entry falls back to the installed layout
        {"assets=\n", "assets", "share/quendal/assets"},
        {"just some words\n\n", "assets", "share/quendal/assets"},
        {"generated=/build/generated\n", "fixtures", "share/quendal/fixtures"},
        // a relative folder is read from the program's folder
        {"fixtures=../tree/fixtures\n", "fixtures", "bin/../tree/fixtures"},
    };
    for (const auto& c : cases) {
        writeNote(c.note);
        // Relative expectations are joined to the temporary root. Paths compare element by element
        // without being resolved, so the last case expects root/bin/../tree/fixtures with its ".."
        // still in place.
        const fs::path expected = c.expected.is_absolute() ? c.expected : root / c.expected;
        EXPECT_EQ(engine::dataFolder(c.name, bin), expected) << "note: " << c.note << " name: " << c.name;
    }
}

}  // namespace
