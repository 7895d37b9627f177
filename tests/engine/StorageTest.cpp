/*
 * Tests a small file store that must never lose or mix up saved data. Reads and writes take a path
 * relative to a base folder and report failure through an empty result or false, plus an optional
 * message. Beyond the plain round trip, the tests kill a process in mid-write, limit file size and
 * let several threads write one file, and then check that the file holds one whole text. The last
 * test covers the choice of the default base folder.
 */
#include "engine/Storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder and removes it afterwards. The removal ignores errors,
// so cleaning up cannot throw out of TearDown.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

}  // namespace

TEST_F(StorageTest, WriteCreatesFoldersAndReadsBack) {
    Storage storage(dir / "app");
    std::string error;
    EXPECT_FALSE(storage.read("quendal/config", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "app"));  // a read creates nothing

    const std::string body = "<body>\n  <username>名字 &amp; x</username>\n</body>\n";
    ASSERT_TRUE(storage.write("quendal/config", body, &error)) << error;
    EXPECT_EQ(storage.read("quendal/config"), body);

    // A shorter text than before shows that nothing of the old one remains at the end.
    ASSERT_TRUE(storage.write("quendal/config", "short"));
    EXPECT_EQ(storage.read("quendal/config"), "short");  // whole file replaced
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "app/quendal"), fs::directory_iterator()), 1);  // no leftovers
    ASSERT_TRUE(storage.write("quendal/config", ""));
    // An empty file reads as an empty text, which differs from the empty optional of a missing
    // file.
    EXPECT_EQ(storage.read("quendal/config"), "");
}

TEST_F(StorageTest, RefusesPathsOutsideTheBase) {
    Storage storage(dir / "app");
    // Three kinds are refused: an absolute path, paths that climb above the base, and paths that
    // name no file, such as "quendal/..", which is the base folder itself.
    for (const char* path : {"", "/etc/passwd", "../escape", "a/../../escape", "quendal/..", "a/", "."}) {
        std::string error;
        EXPECT_FALSE(storage.write(path, "x", &error)) << path;
        EXPECT_NE(error.find("refused"), std::string::npos) << path;
        EXPECT_FALSE(storage.read(path)) << path;
    }
    EXPECT_FALSE(fs::exists(dir / "escape"));
}

TEST_F(StorageTest, FailuresAreReported) {
    Storage storage(dir / "app");
    // A regular file now stands where the next write needs a folder.
    ASSERT_TRUE(storage.write("blocker", "file, not a folder"));
    std::string error;
    EXPECT_FALSE(storage.write("blocker/config", "x", &error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(storage.write("folder/config", "x"));
    EXPECT_FALSE(storage.write("folder", "x", &error));  // a folder stands at the target
    EXPECT_FALSE(storage.read("folder", &error));
}

TEST_F(StorageTest, InterruptedWriteKeepsTheOldFile) {
    Storage storage(dir / "app");
    const std::string old = "<body><backmusic>0</backmusic></body>";
    ASSERT_TRUE(storage.write("quendal/config", old));
    const std::string big(200000, 'x');

    // The process dies in the middle of writing (file size limit, default action kills it).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must end by a signal or _exit; returning would run the rest of the test program a
    // second time.
    if (child == 0) {
        // Death by SIGXFSZ normally dumps core; a limit of 0 keeps core files out of the test run.
        rlimit core{0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
        // The text is 200000 bytes, so writing stops at 4096 and the kernel sends SIGXFSZ.
        rlimit size{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &size);
        storage.write("quendal/config", big);
        ::_exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by signal proves that the write was cut short; a finished write would have reached
    // _exit(0).
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(storage.read("quendal/config"), old);

    // The same fault seen by a process that survives it: reported, old file intact, no leftovers.
    const pid_t child2 = ::fork();
    ASSERT_GE(child2, 0);
    if (child2 == 0) {
        // With the signal ignored, writing beyond the limit fails with an error instead of ending
        // the process, so storage can report it and clean up.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit size{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const auto files = [&] {
            return std::distance(fs::directory_iterator(storage.base() / "quendal"), fs::directory_iterator());
        };
        // Taken as a baseline, because the killed child had no chance to remove its temporary
        // file; the count need not be 1 here.
        const auto before = files();  // the config and what the first crash left
        std::string error;
        const bool ok = storage.write("quendal/config", big, &error);
        const bool leftover = files() != before;
        ::_exit(!ok && !error.empty() && !leftover ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(child2, &status, 0), child2);
    // Expectations failing in the child would not reach the parent, so the child folds its three
    // checks into the exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(storage.read("quendal/config"), old);

    // A temporary file left by the crash does not disturb the next write.
    ASSERT_TRUE(storage.write("quendal/config", "new"));
    EXPECT_EQ(storage.read("quendal/config"), "new");
}

TEST_F(StorageTest, WritersAtOnceNeverMixTheirFiles) {
    // Two game processes (or threads) saving the settings at the same moment: each write succeeds
    // and the file is always one writer's whole text, never a blend or a cut.
    Storage storage(dir / "app");
    constexpr int kWriters = 6, kRounds = 15;
    std::vector<std::string> texts;
    // Each writer has its own letter and its own length: writer 2 writes 65538 times 'c'. A mixed,
    // cut or overlong file therefore equals none of the texts.
    for (int w = 0; w < kWriters; ++w) texts.push_back(std::string(64 * 1024 + w, static_cast<char>('a' + w)));
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int r = 0; r < kRounds; ++r) {
                std::string error;
                if (!storage.write("quendal/config", texts[w], &error)) ++failures;
                const auto now = storage.read("quendal/config");
                // Another writer may have replaced the file between the write and this read, so
                // any writer's whole text is accepted.
                if (!now || std::find(texts.begin(), texts.end(), *now) == texts.end()) ++failures;
            }
        });
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(failures, 0);
    const auto last = storage.read("quendal/config");
    ASSERT_TRUE(last);
    EXPECT_NE(std::find(texts.begin(), texts.end(), *last), texts.end());
    // After 90 writes just the target file is left, so no writer has left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "app/quendal"), fs::directory_iterator()), 1);
    // The settings may name the account: only their owner reads them.
    EXPECT_EQ(fs::status(dir / "app/quendal/config").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(StorageBase, FollowsXdgDataHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // A copy is needed, as the setenv calls below may invalidate the pointer; savedXdg is used
    // afterwards only to tell whether the variable was set.
    const std::string saved = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(Storage::defaultBase("quendal"), fs::path("/tmp/xdg-test/quendal"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    if (home) {
        // The relative value set above is ignored, as the XDG rules demand absolute paths, and the
        // default below HOME applies.
        EXPECT_EQ(Storage::defaultBase("quendal"), fs::path(home) / ".local/share/quendal");
    }
    // An unset variable is removed again rather than set to empty, so later tests see the same
    // environment.
    if (savedXdg) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}
