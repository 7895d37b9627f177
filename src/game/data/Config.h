#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/ResetRegistry.h"

// Build and server settings. The values below are the defaults; a settings file and the command
// line may change the settings (Config::set lists which). The default signing key has no value in
// code: it comes from the settings file (assets/config.conf carries the test server's key).
struct Config {
    Config() = delete;

    // "" = the game's own accounts; "uc" or "qh360" = that store's SDK.
    static inline std::string API = "";
    // "android", "ios", "mobile" or "web".
    static inline std::string Platform = "android";
    static inline std::string PartnerID = "2";
    static inline std::string PartnerUserID = "";
    static inline std::string Token = "";
    // Base address of the game server, ending in "/" (the local test server by default).
    static inline std::string APIUrl = "http://127.0.0.1:8480/";
    static inline std::string serverName = "vaz";
    static inline int serverid = 1;
    static inline bool HandleLostContext = false;
    static inline bool DEBUG = false;
    static inline bool dubugMsg = false;
    static inline bool testFX = false;
    static inline bool sign = true;

    static constexpr int timerOut = 30;
    static constexpr int loadDelay = 200;
    static constexpr int onlineTime = 180;
    // Who resolves battles against monsters: R::BATTLE_LOCAL (2, every build) or R::BATTLE_NET (1,
    // the server; tests only).
    static inline int actionStatus = 2;

    // Default request-signing key, shared with the server. Never logged.
    static inline std::string md5_key = "";
    // The server's own pages: "download", "notice" and "license" under APIUrl, following it until
    // a value of their own is set.
    static inline std::string updateURL = "http://127.0.0.1:8480/download";
    static inline std::string noticeURL = "http://127.0.0.1:8480/notice";
    static inline std::string licenseURL = "http://127.0.0.1:8480/license";

    // The store SDKs' store-assigned ids, texts and addresses ("uc.cpid", "qh360.notifyUrl", ...: the
    // names of storeSettingNames()); a name not set gives the adapter's default.
    static inline std::map<std::string, std::string, std::less<>> storeSettings;
    static std::string storeSetting(std::string_view name, std::string_view def);
    static const std::vector<std::string_view>& storeSettingNames();

    // Start parameters of the web build (--start-param NAME=VALUE); none when none was given.
    static inline std::optional<std::map<std::string, std::string>> startParams;

    // Which of the server's pages were set on their own (updateURL, noticeURL, licenseURL).
    static inline bool ownUpdateURL = false, ownNoticeURL = false, ownLicenseURL = false;

    // Every setting back to its default (tests).
    static void reset();
    // The server's pages not set on their own take their address under APIUrl.
    static void followServer();

    // Sets one setting by its name. False (with the reason) for an unknown name or a malformed value,
    // which leaves the setting as it was. A base address gets its closing "/" when it lacks one.
    static bool set(std::string_view name, std::string_view value, std::string* error = nullptr);

    // A settings file: one "NAME = VALUE" a line; blank lines and lines starting with "#" are skipped.
    // Applies every good line; the problems of the others are added to `problems`.
    static void loadText(std::string_view text, std::vector<std::string>* problems = nullptr);
    // False when the file cannot be read (then nothing changes).
    static bool loadFile(const std::string& path, std::vector<std::string>* problems = nullptr);
    // The settings file of the source tree, read when no --config is given.
    static std::string defaultFile();

    // Reads the settings file (--config FILE, else defaultFile() when it exists), then the command
    // line flags in order: --api-url URL, --set NAME=VALUE, --start-param NAME=VALUE. Returns the
    // arguments it does not know, in order; problems are added to `problems`.
    static std::vector<std::string> fromArgs(const std::vector<std::string>& args,
                                             std::vector<std::string>* problems = nullptr);
};

inline const bool kConfigReset = ResetRegistry::atFresh("Config", &Config::reset);
