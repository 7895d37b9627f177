/*
 * Settings are checked on their way from built-in defaults, a settings file or command-line flags
 * into the static fields of Config. Later sources override earlier ones, a refused value leaves
 * the old one standing, and problems are collected as messages and not thrown. Because the fields
 * are shared by the whole process, the fixture restores them before and after each test. The last
 * tests cover the window state of MainData and the registry through which such holders are reset.
 */
#include "data/Config.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/MainData.h"
#include "data/UserData.h"
#include "utils/ResetRegistry.h"

namespace {

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry::fresh(); }
    void TearDown() override { ResetRegistry::fresh(); }
};

// The process id in the name keeps test processes that run side by side apart. The stream is a
// temporary, so the file is written and closed before the path is returned. The caller removes the
// file.
std::string tempFile(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("quendal-config-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace

TEST_F(ConfigTest, DefaultsOfTheBuild) {
    EXPECT_EQ(Config::API, "");
    EXPECT_EQ(Config::Platform, "android");
    EXPECT_EQ(Config::PartnerID, "2");
    EXPECT_EQ(Config::Token, "");
    EXPECT_EQ(Config::serverName, "vaz");
    EXPECT_EQ(Config::serverid, 1);
    EXPECT_TRUE(Config::sign);
    EXPECT_FALSE(Config::DEBUG);
    EXPECT_EQ(Config::timerOut, 30);
    EXPECT_EQ(Config::loadDelay, 200);
    EXPECT_EQ(Config::onlineTime, 180);
    EXPECT_EQ(Config::actionStatus, 2);
    // Page names are appended directly to this address, as in APIUrl + "notice", so the closing
    // slash has to be there.
    EXPECT_TRUE(Config::APIUrl.ends_with("/"));
    // The key is a setting only: nothing in code gives it a value.
    EXPECT_EQ(Config::md5_key, "");
}

TEST_F(ConfigTest, TheSettingsFileOfTheTreeCarriesTheTestKey) {
    std::vector<std::string> problems;
    ASSERT_TRUE(Config::loadFile(Config::defaultFile(), &problems));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(Config::md5_key.size(), 11u);
    // islower is undefined for negative values, and char may be signed, hence the cast.
    for (char c : Config::md5_key) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Config::API, "");
    EXPECT_EQ(Config::Platform, "android");
}

TEST_F(ConfigTest, FlagsWinOverTheFileAndUnknownArgumentsPassThrough) {
    const auto file = tempFile("a.conf", "# comment\n\nAPI = qh360\nAPIUrl = http://file/\nserverid=7\n");
    std::vector<std::string> problems;
    // The flag's address beats the file's, while API and serverid, which no flag names, keep the
    // file's values. Known flags are consumed together with their values; the rest keep their
    // order for the next reader. Spaces around "=" are dropped in the file and in --set alike.
    auto rest = Config::fromArgs({"--headless", "--config", file, "--api-url", "http://127.0.0.1:9/x", "--frames", "3",
                                  "--set", "DEBUG=true", "--set", "serverName = other"},
                                 &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--frames", "3"}));
    EXPECT_EQ(Config::API, "qh360");
    EXPECT_EQ(Config::APIUrl, "http://127.0.0.1:9/x/");  // a base address ends in "/"
    EXPECT_EQ(Config::serverid, 7);
    EXPECT_TRUE(Config::DEBUG);
    EXPECT_EQ(Config::serverName, "other");
    std::filesystem::remove(file);
}

// The notice, download and licence pages are the server's: they follow the server the game talks to,
// whichever way its address comes, unless set themselves (before or after the address).
TEST_F(ConfigTest, TheServersPagesFollowItsAddressUnlessSet) {
    const auto file = tempFile("pages.conf", "noticeURL = http://news/\nAPIUrl = http://file:1/\n");
    struct Case {
        std::vector<std::string> args;
        const char *update, *notice, *license;
    };
    // The second case sets one page before the address and one after it, and only the notice page
    // follows the address. In the last case the flag moves the address away from the file's, yet
    // the notice page the file set itself stays.
    const Case cases[] = {
        {{"--api-url", "http://10.0.0.5:8466"}, "http://10.0.0.5:8466/download", "http://10.0.0.5:8466/notice",
         "http://10.0.0.5:8466/license"},
        {{"--set", "licenseURL=http://legal/", "--api-url", "http://h/", "--set", "updateURL = http://dl/"},
         "http://dl/", "http://h/notice", "http://legal/"},
        {{"--config", file}, "http://file:1/download", "http://news/", "http://file:1/license"},
        {{"--config", file, "--api-url", "http://h/"}, "http://h/download", "http://news/", "http://h/license"},
    };
    for (const auto& c : cases) {
        // A page set by one case would otherwise still count as set in the next and no longer
        // follow the address.
        ResetRegistry::fresh();
        std::vector<std::string> problems;
        Config::fromArgs(c.args, &problems);
        EXPECT_TRUE(problems.empty()) << c.args.back();
        EXPECT_EQ(Config::updateURL, c.update) << c.args.back();
        EXPECT_EQ(Config::noticeURL, c.notice) << c.args.back();
        EXPECT_EQ(Config::licenseURL, c.license) << c.args.back();
    }
    // The defaults are the default server's pages.
    ResetRegistry::fresh();
    EXPECT_EQ(Config::noticeURL, Config::APIUrl + "notice");
    std::filesystem::remove(file);
}

TEST_F(ConfigTest, BadSettingsAreReportedAndLeaveTheValue) {
    struct Case {
        const char* name;
        const char* value;
    };
    // The values fail in different ways: a word outside the accepted ones, a number with a letter
    // behind it, and names that cannot be set like this at all. timerOut is refused even with a
    // plain number.
    const Case bad[] = {{"API", "appstore"}, {"Platform", "windows"}, {"DEBUG", "maybe"},
                        {"serverid", "1x"},  {"Token", "abc"},        {"timerOut", "5"}};
    for (const auto& c : bad) {
        std::string error;
        EXPECT_FALSE(Config::set(c.name, c.value, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    EXPECT_EQ(Config::API, "");
    EXPECT_EQ(Config::Platform, "android");
    EXPECT_FALSE(Config::DEBUG);
    EXPECT_EQ(Config::serverid, 1);
    EXPECT_EQ(Config::Token, "");

    std::vector<std::string> problems;
    Config::loadText("md5_key = abcdefghijk\nno equals sign\nsign = nope\n", &problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("line 2"), std::string::npos);
    EXPECT_EQ(Config::md5_key, "abcdefghijk");
    EXPECT_TRUE(Config::sign);

    // A message about the key never shows its value.
    std::string error;
    Config::set("md5_key", "secretvalue", &error);
    problems.clear();
    // Two malformed uses: a --set without "=", and a last --set with nothing after it.
    Config::fromArgs({"--set", "md5_key", "--set"}, &problems);
    for (const auto& p : problems) EXPECT_EQ(p.find("secretvalue"), std::string::npos);
}

TEST_F(ConfigTest, MissingSettingsFileChangesNothing) {
    std::vector<std::string> problems;
    Config::fromArgs({"--config", "/nonexistent/quendal.conf"}, &problems);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(Config::API, "");
}

TEST_F(ConfigTest, WebStartParameters) {
    EXPECT_FALSE(Config::startParams.has_value());
    // Repeated flags add up in one map. Before the first one, and again after reset, the map is
    // absent and not merely empty.
    Config::fromArgs({"--start-param", "a=5", "--start-param", "b=user"});
    ASSERT_TRUE(Config::startParams.has_value());
    EXPECT_EQ(Config::startParams->at("a"), "5");
    EXPECT_EQ(Config::startParams->at("b"), "user");
    Config::reset();
    EXPECT_FALSE(Config::startParams.has_value());
}

// The setter moves the current value into wLastStatus before storing the new one. Starting at 0,
// writing 5 and then 9 leaves 5 as the previous value, and writing 9 again leaves 9.
TEST(MainData, WindowStateSetterKeepsOnePreviousValue) {
    MainData::reset();
    EXPECT_EQ(MainData::wStatus(), 0);
    MainData::setWStatus(5);
    MainData::setWStatus(9);
    EXPECT_EQ(MainData::wStatus(), 9);
    EXPECT_EQ(MainData::wLastStatus, 5);
    // Writing the value it holds forgets the previous window.
    MainData::setWStatus(9);
    EXPECT_EQ(MainData::wLastStatus, 9);
    MainData::reset();
    EXPECT_EQ(MainData::wStatus(), 0);
    EXPECT_EQ(MainData::wLastStatus, 0);
    EXPECT_EQ(MainData::gStatus, -1);
    EXPECT_TRUE(MainData::isPlaying);
    EXPECT_TRUE(MainData::isLoaderComplete);
    EXPECT_EQ(MainData::SCREENHWIDTH, 1000);
    EXPECT_EQ(MainData::equipMaxlevel, 4);
}

TEST(ResetRegistry, HoldersRegisterThemselves) {
    EXPECT_TRUE(ResetRegistry::hasFresh("Config"));
    EXPECT_TRUE(ResetRegistry::hasFresh("MainData"));
    EXPECT_TRUE(ResetRegistry::hasFresh("UserData"));
    int runs = 0;
    ResetRegistry::atRelogin("ResetRegistryTest", [&] { ++runs; });
    // Handlers are kept by name. Had both stayed registered, runs would end at 11; 10 shows that
    // the second took the first one's place.
    ResetRegistry::atRelogin("ResetRegistryTest", [&] { runs += 10; });  // replaces
    ResetRegistry::relogin();
    EXPECT_EQ(runs, 10);
    // The handler above holds a reference to the local runs, so it is swapped for an empty one
    // before the test returns and a later relogin could call it.
    ResetRegistry::atRelogin("ResetRegistryTest", [] {});
}
