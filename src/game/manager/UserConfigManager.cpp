/*
 * Keeps the player's settings as the children of one small XML body, addressed by position and not
 * by element name. Getters read the file afresh; writers read the body, change their positions and
 * write it all back, so the other settings survive. The remembered sign-in goes to the credential
 * store instead, and its two positions in the file are only read as leftovers or blanked. On the
 * web platform the writers do nothing and the getters return nothing.
 */
#include "manager/UserConfigManager.h"

#include <array>
#include <vector>

#include "data/Config.h"
#include "engine/CredentialStore.h"
#include "engine/Xml.h"
#include "manager/R.h"
#include "utils/DebugManager.h"
#include "utils/ResetRegistry.h"

namespace {

constexpr int kChildren = 10;
// These names serve only to create elements; reading goes by index, so the order must not change.
// "username" at 0 and "userName" at 7 differ only in letter case but are separate settings:
// writeUserInfo() fills the first, getLogin() reads the second.
constexpr std::array<const char*, kChildren> kNames = {"username",    "password", "service", "backmusic",
                                                      "actionmusic", "localUrl", "externalUrl", "userName",
                                                      "pwd",         "ailogin"};
constexpr int kUserName = 7;
constexpr int kPwd = 8;

std::shared_ptr<engine::CredentialStore>& store() {
    static std::shared_ptr<engine::CredentialStore> s;
    return s;
}
// Kept apart from the pointer because null is a valid choice: it means that there is no store, not
// that the default should be made.
bool& storeChosen() {
    static bool chosen = false;
    return chosen;
}

bool isWeb() { return Config::Platform == R::PLATFORM_WEB; }

// The two music settings, at 3 and 4, start as "1"; the other positions start empty.
std::string defaultValue(int position) { return position == 3 || position == 4 ? "1" : ""; }

void appendChild(pugi::xml_node body, int position, const std::string& value) {
    pugi::xml_node child = body.append_child(kNames[static_cast<size_t>(position)]);
    if (!value.empty()) child.append_child(pugi::node_pcdata).set_value(value.c_str());
}

// The body as last written, or a new one with the defaults when the file is missing or is no XML
// document with a root element.
class Body {
public:
    explicit Body(FileManager& files) {
        const std::string text = files.read(Config::Platform, UserConfigManager::path);
        if (!text.empty()) {
            doc_ = engine::XmlDocument::parse(text);
            if (doc_.ok()) root_ = doc_.root();
        }
        if (!root_) {
            // Clears what a failed parse may have left, so that the new body is the only root.
            doc_.document().reset();
            root_ = doc_.document().append_child("body");
            for (int i = 0; i < kChildren; ++i) appendChild(root_, i, defaultValue(i));
        }
        // Only elements count, so a comment or stray text in the file does not shift the
        // positions.
        for (pugi::xml_node c : root_.children())
            if (c.type() == pugi::node_element) children_.push_back(c);
    }

    // A position past the last child gives an empty text, not the default that set() would write
    // there.
    std::string get(int position) const {
        if (position >= static_cast<int>(children_.size())) return {};
        return children_[static_cast<size_t>(position)].text().get();
    }

    // A hand-edited body with fewer children gets the missing ones with their defaults.
    void set(int position, std::string_view value) {
        // Fills the gap in order, so each position keeps its meaning: with 3 children, set(9, ...)
        // appends 3 to 9, with "1" in 3 and 4, and then the new value replaces the default in 9.
        while (static_cast<int>(children_.size()) <= position) {
            const int missing = static_cast<int>(children_.size());
            appendChild(root_, missing, defaultValue(missing));
            children_.push_back(root_.last_child());
        }
        pugi::xml_node child = children_[static_cast<size_t>(position)];
        while (child.first_child()) child.remove_child(child.first_child());
        if (!value.empty()) child.append_child(pugi::node_pcdata).set_value(std::string(value).c_str());
    }

    void save(FileManager& files) { files.write(Config::Platform, UserConfigManager::path, engine::xmlToString(root_)); }

private:
    // root_ and children_ are handles into this document and are valid only as long as it lives.
    engine::XmlDocument doc_;
    pugi::xml_node root_;
    std::vector<pugi::xml_node> children_;
};

// Takes all values in one read and one write, so a pair such as name and password reaches the file
// together.
void writePositions(FileManager& files, std::initializer_list<std::pair<int, std::string_view>> values) {
    Body body(files);
    for (const auto& [pos, value] : values) body.set(pos, value);
    body.save(files);
}

const bool kReset = ResetRegistry::atFresh("UserConfigManager", &UserConfigManager::reset);

}  // namespace

FileManager& UserConfigManager::fileManager() {
    if (!_fileManager) _fileManager = std::make_unique<FileManager>();
    return *_fileManager;
}

void UserConfigManager::setCredentialStore(std::shared_ptr<engine::CredentialStore> s) {
    store() = std::move(s);
    storeChosen() = true;
}

engine::CredentialStore* UserConfigManager::credentialStore() {
    // The default store is made on first need and goes through the setter, which also marks it as
    // chosen. The result is null when null was set.
    if (!storeChosen()) setCredentialStore(engine::makeSecretServiceStore("quendal"));
    return store().get();
}

void UserConfigManager::reset() {
    store().reset();
    // Without clearing the flag, the next credentialStore() would return null instead of making
    // the default store.
    storeChosen() = false;
}

void UserConfigManager::writeUserInfo(std::string_view username, std::string_view password) {
    if (isWeb()) return;
    writePositions(fileManager(), {{0, username}, {1, password}});
}

void UserConfigManager::writeServiceLine(std::string_view service) {
    if (isWeb()) return;
    writePositions(fileManager(), {{2, service}});
}

void UserConfigManager::writeMusicInfo(std::string_view backmusic, std::string_view actionmusic) {
    if (isWeb()) return;
    writePositions(fileManager(), {{3, backmusic}, {4, actionmusic}});
}

void UserConfigManager::writeNetInfo(std::string_view localUrl, std::string_view externalUrl) {
    if (isWeb()) return;
    writePositions(fileManager(), {{5, localUrl}, {6, externalUrl}});
}

void UserConfigManager::writeAILogin(int flag) {
    if (isWeb()) return;
    // The temporary string lives until the end of this statement, so the view in the pair stays
    // valid during the write.
    writePositions(fileManager(), {{9, std::to_string(flag)}});
}

void UserConfigManager::writeLogin(std::string_view userName, std::string_view pwd) {
    if (isWeb()) return;
    engine::CredentialStore* s = credentialStore();
    std::string error;
    if (!s || !s->save({std::string(userName), std::string(pwd)}, &error)) {
        DebugManager::console().writeln("remembered sign-in not kept: " + (s ? error : std::string("no store")));
    }
    // Blanked even when the save failed, so the plain file keeps no sign-in; the new pair is then
    // not remembered, and the console line is the only sign of it.
    writePositions(fileManager(), {{kUserName, ""}, {kPwd, ""}});
}

std::optional<UserConfigManager::UserInfoRecord> UserConfigManager::getUserInfo() {
    if (isWeb()) return std::nullopt;
    Body body(fileManager());
    return UserInfoRecord{body.get(0), body.get(1)};
}

std::optional<UserConfigManager::ServiceInfo> UserConfigManager::getServiceInfo() {
    if (isWeb()) return std::nullopt;
    return ServiceInfo{Body(fileManager()).get(2)};
}

std::optional<UserConfigManager::MusicInfo> UserConfigManager::getMusicInfo() {
    if (isWeb()) return std::nullopt;
    Body body(fileManager());
    return MusicInfo{body.get(3), body.get(4)};
}

std::optional<UserConfigManager::NetInfo> UserConfigManager::getNetInfo() {
    if (isWeb()) return std::nullopt;
    Body body(fileManager());
    return NetInfo{body.get(5), body.get(6)};
}

std::optional<UserConfigManager::AILoginInfo> UserConfigManager::getAILogin() {
    if (isWeb()) return std::nullopt;
    return AILoginInfo{Body(fileManager()).get(9)};
}

// Looks in the store first, then in the file. A pair in the store wins over one in the file; with
// neither, the result is a record with two empty fields, so only the web platform gives nullopt.
std::optional<UserConfigManager::LoginInfo> UserConfigManager::getLogin() {
    if (isWeb()) return std::nullopt;
    engine::CredentialStore* s = credentialStore();
    std::optional<engine::Credential> kept;
    const bool available = s && s->available();
    if (available) kept = s->load();

    Body body(fileManager());
    const LoginInfo inFile{body.get(kUserName), body.get(kPwd)};
    // Both fields must be empty for the file to count as blanked; a name without a password still
    // goes through the move below.
    if (inFile.userName.empty() && inFile.pwd.empty()) {
        if (kept) return LoginInfo{kept->account, kept->secret};
        return LoginInfo{};
    }
    // A pair left in the file by an older client: move it to the store, then out of the plain file.
    if (available) {
        // With a pair already in the store, the one in the file is dropped without being saved.
        // Otherwise the file is blanked only after save() succeeds, so a failed save leaves the
        // pair there for the next call to try again.
        const bool moved = kept || s->save({inFile.userName, inFile.pwd});
        if (moved) {
            body.set(kUserName, "");
            body.set(kPwd, "");
            body.save(fileManager());
        }
        if (kept) return LoginInfo{kept->account, kept->secret};
    }
    // Reached when the pair has just been moved, or when the store is absent, unavailable or did
    // not take it; in those last cases the file still holds the pair.
    return inFile;
}
