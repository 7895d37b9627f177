/*
 * Runs the static UserConfigManager against a settings file in a temporary folder and a fake
 * credential store, and compares what the getters return with the text on disk. The settings are
 * one XML body whose children are found by position, while a remembered sign-in goes to the
 * credential store and its two places in the file stay empty. The platform string decides which
 * folder holds the file, and on the web nothing is kept. Folders, platform and store are global,
 * so SetUp sets them before the test body and TearDown undoes them.
 */
#include "manager/UserConfigManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/Config.h"
#include "engine/CredentialStore.h"
#include "utils/FileManager.h"

namespace fs = std::filesystem;

namespace {

// Distinctive enough that finding it in the file text means the sign-in was written there.
const char* kDigest = "8e607a4752fa2e59413e5790536f2b42";

class UserConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "userconfig-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of the
        // string, and dir can be taken from it only after the call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // Neither folder is created here, so a test can tell from their existence whether anything
        // was written.
        FileManager::setFolders(dir / "private", dir / "install");
        Config::Platform = "android";
        store = std::make_shared<engine::FakeCredentialStore>();
        UserConfigManager::setCredentialStore(store);
    }
    void TearDown() override {
        FileManager::setFolders({}, {});
        UserConfigManager::reset();
        Config::Platform = "android";
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The place used on android; other phone platforms put the same relative path under the
    // install folder.
    fs::path file() const { return dir / "private" / "quendal" / "config"; }
    // A file that cannot be opened gives an empty text, so a check that something is absent from
    // the text also holds when there is no file.
    std::string fileText() const {
        std::ifstream in(file(), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Replaces the whole file behind the manager's back. The temporary stream closes at the end of
    // its statement, so the text is on disk before the next getter runs.
    void writeFile(const std::string& text) {
        fs::create_directories(file().parent_path());
        std::ofstream(file(), std::ios::binary) << text;
    }

    fs::path dir;
    std::shared_ptr<engine::FakeCredentialStore> store;
};

}  // namespace

TEST_F(UserConfigManagerTest, WithoutAFileEveryGetterGivesTheDefaultsAndCreatesNothing) {
    ASSERT_TRUE(UserConfigManager::getMusicInfo());
    EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "1");
    EXPECT_EQ(UserConfigManager::getMusicInfo()->actionmusic, "1");
    EXPECT_EQ(UserConfigManager::getAILogin()->aiLogin, "");
    EXPECT_EQ(UserConfigManager::getLogin()->userName, "");
    EXPECT_EQ(UserConfigManager::getLogin()->pwd, "");
    EXPECT_EQ(UserConfigManager::getUserInfo()->username, "");
    EXPECT_EQ(UserConfigManager::getServiceInfo()->serviceID, "");
    EXPECT_EQ(UserConfigManager::getNetInfo()->externalUrl, "");
    // Reading alone must not even make the folder.
    EXPECT_FALSE(fs::exists(dir / "private"));
}

TEST_F(UserConfigManagerTest, FirstWriteMakesTheWholeBodyInItsFixedOrder) {
    UserConfigManager::writeAILogin(1);
    // One written value brings all ten children with it: the music switches get their default 1
    // and the rest are empty elements. The order is part of the format, because readers go by
    // position; username at the first place and userName at the ninth are separate settings.
    EXPECT_EQ(fileText(),
              "<body>\n"
              "  <username />\n"
              "  <password />\n"
              "  <service />\n"
              "  <backmusic>1</backmusic>\n"
              "  <actionmusic>1</actionmusic>\n"
              "  <localUrl />\n"
              "  <externalUrl />\n"
              "  <userName />\n"
              "  <pwd />\n"
              "  <ailogin>1</ailogin>\n"
              "</body>\n");
    EXPECT_EQ(UserConfigManager::getAILogin()->aiLogin, "1");
    UserConfigManager::writeAILogin(0);
    EXPECT_EQ(UserConfigManager::getAILogin()->aiLogin, "0");
}

TEST_F(UserConfigManagerTest, EachWriterChangesOnlyItsOwnPositions) {
    UserConfigManager::writeMusicInfo("0", "1");
    UserConfigManager::writeUserInfo("10001", "00");
    UserConfigManager::writeServiceLine("3");
    UserConfigManager::writeNetInfo("http://10.0.0.2/", "http://example.org/");
    // A second music write, after the other places are filled, shows that a writer keeps what the
    // others stored.
    UserConfigManager::writeMusicInfo("1", "0");

    EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "1");
    EXPECT_EQ(UserConfigManager::getMusicInfo()->actionmusic, "0");
    EXPECT_EQ(UserConfigManager::getUserInfo()->username, "10001");
    EXPECT_EQ(UserConfigManager::getUserInfo()->password, "00");
    EXPECT_EQ(UserConfigManager::getServiceInfo()->serviceID, "3");
    EXPECT_EQ(UserConfigManager::getNetInfo()->localUrl, "http://10.0.0.2/");
    EXPECT_EQ(UserConfigManager::getNetInfo()->externalUrl, "http://example.org/");
    EXPECT_EQ(UserConfigManager::getAILogin()->aiLogin, "");
}

TEST_F(UserConfigManagerTest, ReservedCharactersSurviveAWriteAndARead) {
    // XML text may not hold a bare & or <, nor the sequence ]]>, so these values come back whole
    // only if writing escapes them and reading reverses it.
    UserConfigManager::writeUserInfo("a&b<c>\"d'", "名字 ]]>");
    // The searched text stops before the > so that either way of writing that character passes.
    EXPECT_NE(fileText().find("a&amp;b&lt;c"), std::string::npos) << fileText();
    EXPECT_EQ(UserConfigManager::getUserInfo()->username, "a&b<c>\"d'");
    EXPECT_EQ(UserConfigManager::getUserInfo()->password, "名字 ]]>");
}

TEST_F(UserConfigManagerTest, ChildrenAreReadByPositionWhateverTheirNames) {
    // Counted from 0, position 3 is the actionmusic element, 4 is localUrl and 9 is backmusic. The
    // line break between password and service must not count as a child, or every later position
    // would shift by one.
    writeFile("<?xml version=\"1.0\"?>\n<body><username>u</username><password/>\n<service></service>"
              "<actionmusic>0</actionmusic><localUrl/><externalUrl/><userName/><pwd/><ailogin/>"
              "<backmusic>  1 \n</backmusic></body>");
    EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "0");     // the actionmusic element
    EXPECT_EQ(UserConfigManager::getMusicInfo()->actionmusic, "");    // the localUrl element
    EXPECT_EQ(UserConfigManager::getAILogin()->aiLogin, "1");         // a trimmed backmusic element
    EXPECT_EQ(UserConfigManager::getUserInfo()->username, "u");
}

TEST_F(UserConfigManagerTest, CorruptOrShortFilesReadAsDefaultsAndAreMendedByTheNextWrite) {
    // An empty file, text that is not XML, a body that is never closed, and a declaration without
    // a root. The unclosed body does contain a username, yet it must read as empty: nothing is
    // salvaged from a broken file.
    for (const char* bad : {"", "garbage", "<body><username>x</username>", "<?xml version=\"1.0\"?>"}) {
        writeFile(bad);
        EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "1") << bad;
        EXPECT_EQ(UserConfigManager::getUserInfo()->username, "") << bad;
    }
    // The last broken text is still on disk here, so this write has to start again from the
    // default body.
    UserConfigManager::writeServiceLine("2");
    EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "1");
    EXPECT_EQ(UserConfigManager::getServiceInfo()->serviceID, "2");
    EXPECT_NE(fileText().find("<ailogin />"), std::string::npos);

    // A hand-cut body: missing positions read empty, and a write adds them back.
    writeFile("<body><username>u</username><password>00</password><service/><backmusic>0</backmusic></body>");
    EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "0");
    // Empty, not the default 1: the body itself is readable and has four children, so position 4
    // is simply missing. Defaults are for files that cannot be read as a whole.
    EXPECT_EQ(UserConfigManager::getMusicInfo()->actionmusic, "");
    // The value belongs at position 9, so the gap from 4 to 8 must be filled with empty elements
    // while the first four keep their content.
    UserConfigManager::writeAILogin(1);
    EXPECT_EQ(UserConfigManager::getAILogin()->aiLogin, "1");
    EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "0");
    EXPECT_EQ(UserConfigManager::getUserInfo()->password, "00");
    EXPECT_NE(fileText().find("<externalUrl />"), std::string::npos) << fileText();
}

TEST_F(UserConfigManagerTest, RememberedSignInLivesInTheCredentialStoreOnly) {
    UserConfigManager::writeLogin("tester", kDigest);
    ASSERT_TRUE(store->stored());
    EXPECT_EQ(*store->stored(), (engine::Credential{"tester", kDigest}));
    EXPECT_EQ(fileText().find(kDigest), std::string::npos);
    // The write still leaves a full body in the file, with the place for the name empty.
    EXPECT_NE(fileText().find("<userName />"), std::string::npos);
    EXPECT_EQ(UserConfigManager::getLogin()->userName, "tester");
    EXPECT_EQ(UserConfigManager::getLogin()->pwd, kDigest);

    UserConfigManager::writeLogin("", "");  // the remember tick cleared
    // An empty pair removes the stored credential; it is not saved as a credential with empty
    // fields.
    EXPECT_FALSE(store->stored());
    EXPECT_EQ(UserConfigManager::getLogin()->userName, "");
}

TEST_F(UserConfigManagerTest, APairLeftInTheFileMovesToTheStore) {
    writeFile(std::string("<body><username/><password/><service/><backmusic>1</backmusic><actionmusic>0</actionmusic>"
                          "<localUrl/><externalUrl/><userName>old</userName><pwd>") +
              kDigest + "</pwd><ailogin>1</ailogin></body>");
    // This getter also writes: it finds the pair in the file, saves it to the store and empties
    // both places, yet still returns the pair to this first caller.
    const auto login = UserConfigManager::getLogin();
    EXPECT_EQ(login->userName, "old");
    EXPECT_EQ(login->pwd, kDigest);
    ASSERT_TRUE(store->stored());
    EXPECT_EQ(store->stored()->account, "old");
    EXPECT_EQ(fileText().find(kDigest), std::string::npos);
    // Only the two places were emptied.
    EXPECT_EQ(UserConfigManager::getMusicInfo()->actionmusic, "0");
    EXPECT_EQ(UserConfigManager::getAILogin()->aiLogin, "1");
    // The file no longer holds the pair, so this second answer has to come from the store.
    EXPECT_EQ(UserConfigManager::getLogin()->userName, "old");
}

TEST_F(UserConfigManagerTest, WithoutProtectedStorageNoSignInIsRememberedButAnOldOneIsStillRead) {
    store->setAvailable(false);
    UserConfigManager::writeLogin("tester", kDigest);
    // When the store cannot keep the pair, it is dropped; the file must not serve as a fallback.
    EXPECT_EQ(fileText().find(kDigest), std::string::npos);
    EXPECT_EQ(UserConfigManager::getLogin()->userName, "");

    writeFile(std::string("<body><username/><password/><service/><backmusic>1</backmusic><actionmusic>1</actionmusic>"
                          "<localUrl/><externalUrl/><userName>old</userName><pwd>") +
              kDigest + "</pwd><ailogin/></body>");
    EXPECT_EQ(UserConfigManager::getLogin()->userName, "old");
    // A second read still finds the pair, so the first one left it in the file: it is emptied
    // there by a read only once the store has taken it.
    EXPECT_EQ(UserConfigManager::getLogin()->pwd, kDigest);
    // The next sign-in empties the places even though nothing can be kept.
    UserConfigManager::writeLogin("tester", kDigest);
    EXPECT_EQ(fileText().find(kDigest), std::string::npos);
    EXPECT_EQ(UserConfigManager::getLogin()->userName, "");

    // Having no store at all must behave like an unavailable one.
    UserConfigManager::setCredentialStore(nullptr);
    UserConfigManager::writeLogin("tester", kDigest);
    EXPECT_EQ(UserConfigManager::getLogin()->userName, "");
}

TEST_F(UserConfigManagerTest, TheWebBuildKeepsNoSettings) {
    Config::Platform = "web";
    UserConfigManager::writeMusicInfo("0", "0");
    UserConfigManager::writeAILogin(1);
    UserConfigManager::writeLogin("tester", kDigest);
    // On the web the getters return an empty pointer, unlike a missing file elsewhere, which gives
    // defaults. Callers must test the pointer before using it.
    EXPECT_FALSE(UserConfigManager::getMusicInfo());
    EXPECT_FALSE(UserConfigManager::getLogin());
    EXPECT_FALSE(UserConfigManager::getAILogin());
    EXPECT_FALSE(fs::exists(dir / "private"));
    EXPECT_FALSE(fs::exists(dir / "install"));
    // The fake store was available, so the platform alone kept the sign-in from being saved.
    EXPECT_EQ(store->saves(), 0);
}

TEST_F(UserConfigManagerTest, OtherPhonePlatformsKeepTheFileBesideTheProgram) {
    Config::Platform = "ios";
    UserConfigManager::writeMusicInfo("0", "1");
    EXPECT_TRUE(fs::exists(dir / "install" / "quendal" / "config"));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "0");
}

TEST_F(UserConfigManagerTest, AWriteThatCannotBeMadeFailsQuietly) {
    // The storage folder lies under a plain file: no folder can be made there, not even by root.
    std::ofstream(dir / "blocker") << "x";
    FileManager::setFolders(dir / "blocker" / "private", dir / "install");
    FileManager files;
    // A result of 0 is how write reports failure; the manager call below passes no such report on
    // to its caller.
    EXPECT_EQ(files.write("android", "quendal/config", "<body/>"), 0);
    UserConfigManager::writeMusicInfo("0", "0");
    // The default 1 shows that the failed value was not kept in memory either.
    EXPECT_EQ(UserConfigManager::getMusicInfo()->backmusic, "1");

    EXPECT_EQ(files.write("web", "quendal/config", "<body/>"), 0);
    EXPECT_EQ(files.write("ios", "../config", "<body/>"), 0);  // a path the storage refuses
    // A missing file reads as empty text, the same as an empty file.
    EXPECT_EQ(files.read("ios", "quendal/none"), "");
}
