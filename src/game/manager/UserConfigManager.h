#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "utils/FileManager.h"

namespace engine {
class CredentialStore;
}

// The local settings file "quendal/config": one `body` of ten values read and written by position
// (0 username, 1 password marker, 2 service, 3 backmusic, 4 actionmusic, 5 localUrl, 6 externalUrl,
// 7 userName, 8 pwd, 9 ailogin). Every call loads the file anew; a missing or unreadable file reads
// as the defaults (both music switches "1", all else empty). The remembered sign-in lives in the
// protected credential store, never in the file: positions 7 and 8 are only read as a fallback and
// are emptied once their pair has moved to the store. In the web build nothing is read or written.
class UserConfigManager {
public:
    UserConfigManager() = delete;

    struct UserInfoRecord {
        std::string username;
        std::string password;
    };
    struct ServiceInfo {
        std::string serviceID;
    };
    struct MusicInfo {
        std::string backmusic;
        std::string actionmusic;
    };
    struct NetInfo {
        std::string localUrl;
        std::string externalUrl;
    };
    struct LoginInfo {
        std::string userName;
        std::string pwd;
    };
    struct AILoginInfo {
        std::string aiLogin;
    };

    static constexpr std::string_view path = "quendal/config";

    static void writeUserInfo(std::string_view username, std::string_view password);
    static void writeServiceLine(std::string_view service);
    static void writeMusicInfo(std::string_view backmusic, std::string_view actionmusic);
    static void writeNetInfo(std::string_view localUrl, std::string_view externalUrl);
    // Keeps the pair in the credential store (two empty texts forget it) and empties positions 7
    // and 8 of the file. Without a credential store nothing is remembered.
    static void writeLogin(std::string_view userName, std::string_view pwd);
    static void writeAILogin(int flag);

    static std::optional<UserInfoRecord> getUserInfo();
    static std::optional<ServiceInfo> getServiceInfo();
    static std::optional<MusicInfo> getMusicInfo();
    static std::optional<NetInfo> getNetInfo();
    // The pair of the credential store; when it holds none, the pair of positions 7 and 8.
    static std::optional<LoginInfo> getLogin();
    static std::optional<AILoginInfo> getAILogin();

    // The credential store of the remembered sign-in: the desktop session's Secret Service unless
    // one is given (tests give a fake). Null means none: nothing is remembered.
    static void setCredentialStore(std::shared_ptr<engine::CredentialStore> store);
    static engine::CredentialStore* credentialStore();

    // Back to the start: the default credential store on next use (tests).
    static void reset();

private:
    static FileManager& fileManager();
    static inline std::unique_ptr<FileManager> _fileManager;
};
