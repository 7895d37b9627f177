/*
 * Turns settings text from a file or the command line into the static fields of Config. fromArgs
 * reads the settings file through loadFile and loadText, then walks the flags; apart from start
 * parameters, each name and value found on either path ends in set, which checks the value before
 * storing it. Because later writes replace earlier ones, that order makes flags override the file.
 * Bad input becomes a message in the caller's problem list and the next line or argument is still
 * read. The page addresses derive from APIUrl through followServer until they get values of their
 * own.
 */
#include "data/Config.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "manager/DataAssets.h"
#include "manager/R.h"

namespace {

// The result is a view into the caller's characters, so it must not outlive them. Text made up of
// blanks alone comes back empty.
std::string_view trimmed(std::string_view s) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Matches exact lower-case words, so "True" is refused. On a refusal `out` keeps its value.
bool parseBool(std::string_view v, bool& out) {
    if (v == "true" || v == "1" || v == "yes" || v == "on") {
        out = true;
        return true;
    }
    if (v == "false" || v == "0" || v == "no" || v == "off") {
        out = false;
        return true;
    }
    return false;
}

bool parseInt(std::string_view v, int& out) {
    int n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    // std::from_chars stops at the first character that does not fit, so "12x" yields 12 with
    // r.ptr at "x"; comparing with the end rejects it. Numbers outside int come back as an error
    // code, and a leading "+" is not accepted.
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
    out = n;
    return true;
}

// Returns false in each case so that callers can report and leave in one return statement; with a
// null `error` the message is dropped.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Splits "NAME=VALUE" at the first "=".
bool splitPair(std::string_view text, std::string_view& name, std::string_view& value) {
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    name = trimmed(text.substr(0, eq));
    // A value may itself hold "=": "a = b=c" gives the name "a" and the value "b=c". An empty
    // value is accepted, an empty name is not.
    value = trimmed(text.substr(eq + 1));
    return !name.empty();
}

}  // namespace

// Repeats the defaults given by the initialisers in the header, so a default changed in one place
// must be changed in the other.
void Config::reset() {
    API = "";
    Platform = "android";
    PartnerID = "2";
    PartnerUserID = "";
    Token = "";
    APIUrl = "http://127.0.0.1:8480/";
    serverName = "vaz";
    serverid = 1;
    HandleLostContext = false;
    DEBUG = false;
    dubugMsg = false;
    testFX = false;
    sign = true;
    actionStatus = 2;
    md5_key = "";
    // The flags are cleared and APIUrl restored before followServer runs, since it skips a page
    // whose flag is set and builds the others from the current APIUrl.
    ownUpdateURL = ownNoticeURL = ownLicenseURL = false;
    followServer();
    startParams.reset();
    storeSettings.clear();
}

// Joins by plain concatenation and so relies on APIUrl ending in "/", which set ensures.
void Config::followServer() {
    if (!ownUpdateURL) updateURL = APIUrl + "download";
    if (!ownNoticeURL) noticeURL = APIUrl + "notice";
    if (!ownLicenseURL) licenseURL = APIUrl + "license";
}

const std::vector<std::string_view>& Config::storeSettingNames() {
    static const std::vector<std::string_view> names = {
        "uc.cpid",           "uc.gameid",         "uc.serverid",          "uc.gameUserSid",       "qh360.fixedPayAmount",
        "qh360.unfixedPayAmount", "qh360.exchangeRate", "qh360.productId", "qh360.appUserId",
        "qh360.notifyUrl",   "qh360.tokenByCodeUrl", "qh360.userByTokenUrl", "qh360.payName",
        "qh360.payId"};
    return names;
}

// The map's std::less<> lets find take the view without building a string. A setting stored with
// an empty value is returned as empty; `def` is used just for a missing name.
std::string Config::storeSetting(std::string_view name, std::string_view def) {
    const auto it = storeSettings.find(name);
    return it == storeSettings.end() ? std::string(def) : it->second;
}

bool Config::set(std::string_view name, std::string_view value, std::string* error) {
    // Callers such as --api-url pass the raw argument without splitPair, so the trimming is
    // repeated here.
    value = trimmed(value);
    // The key's value never goes into a message.
    const std::string shown = name == "md5_key" ? std::string("(hidden)") : std::string(value);
    auto text = [&](std::string& field) {
        field = std::string(value);
        return true;
    };
    auto flag = [&](bool& field) {
        bool b = false;
        if (!parseBool(value, b)) return fail(error, "setting " + std::string(name) + ": not a truth value: " + shown);
        field = b;
        return true;
    };
    if (name == "API") {
        if (value != "" && value != R::API_UC && value != R::API_QH360)
            return fail(error, "setting API: unknown store \"" + shown + "\" (\"\", uc or qh360)");
        return text(API);
    }
    if (name == "Platform") {
        if (value != R::PLATFORM_WEB && value != R::PLATFORM_ANDROID && value != R::PLATFORM_IOS &&
            value != R::PLATFORM_MOBILE)
            return fail(error, "setting Platform: unknown platform \"" + shown + "\" (android, ios, mobile or web)");
        return text(Platform);
    }
    if (name == "APIUrl") {
        if (value.empty()) return fail(error, "setting APIUrl: empty address");
        APIUrl = std::string(value);
        // back() needs a non-empty string, which the check above guarantees. "host" is stored as
        // "host/", while "host/" stays as it is.
        if (APIUrl.back() != '/') APIUrl += '/';
        followServer();
        return true;
    }
    if (name == "serverid") {
        int n = 0;
        if (!parseInt(value, n)) return fail(error, "setting serverid: not a whole number: " + shown);
        serverid = n;
        return true;
    }
    if (name == "PartnerID") return text(PartnerID);
    if (name == "PartnerUserID") return text(PartnerUserID);
    if (name == "serverName") return text(serverName);
    if (name == "md5_key") return text(md5_key);
    auto page = [&](std::string& field, bool& own) {
        // Setting a page, even to an empty value, marks it as own, so later changes of APIUrl
        // leave it alone.
        own = true;
        return text(field);
    };
    if (name == "updateURL") return page(updateURL, ownUpdateURL);
    if (name == "noticeURL") return page(noticeURL, ownNoticeURL);
    if (name == "licenseURL") return page(licenseURL, ownLicenseURL);
    if (name == "HandleLostContext") return flag(HandleLostContext);
    if (name == "DEBUG") return flag(DEBUG);
    if (name == "dubugMsg") return flag(dubugMsg);
    if (name == "testFX") return flag(testFX);
    if (name == "sign") return flag(sign);
    // Store settings are accepted by listed name alone, so a misspelt one is reported as unknown
    // instead of being stored where no lookup finds it.
    for (auto known : storeSettingNames()) {
        if (name == known) {
            storeSettings[std::string(name)] = std::string(value);
            return true;
        }
    }
    return fail(error, "unknown setting " + std::string(name));
}

void Config::loadText(std::string_view text, std::vector<std::string>* problems) {
    int lineNo = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        // Without a newline `nl` is npos and substr takes the whole rest, so a last line with no
        // line end still counts. Trimming also removes the "\r" of Windows line ends.
        std::string_view line = trimmed(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Counted before blank and comment lines are skipped, so the reported number matches the
        // line in the file.
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        std::string_view name, value;
        std::string error;
        if (!splitPair(line, name, value)) {
            error = "not NAME = VALUE";
        } else if (set(name, value, &error)) {
            continue;
        }
        if (problems) problems->push_back("settings line " + std::to_string(lineNo) + ": " + error);
    }
}

bool Config::loadFile(const std::string& path, std::vector<std::string>* problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (problems) problems->push_back("cannot read the settings file " + path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Problems are gathered locally first so that each can be given the path before it joins the
    // caller's list.
    std::vector<std::string> found;
    loadText(text, &found);
    if (problems)
        for (auto& p : found) problems->push_back(path + ": " + p);
    return true;
}

std::string Config::defaultFile() {
    return DataAssets::path("config.conf");
}

std::vector<std::string> Config::fromArgs(const std::vector<std::string>& args, std::vector<std::string>* problems) {
    auto problem = [&](std::string p) {
        if (problems) problems->push_back(std::move(p));
    };
    // The file first, so that every flag wins over it.
    std::string file;
    bool fileGiven = false;
    // This pass looks for --config alone. With "--config a --config b" the later name wins and
    // just b is loaded.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--config") {
            fileGiven = true;
            if (i + 1 < args.size()) file = args[i + 1];
        }
    }
    if (fileGiven) {
        if (file.empty())
            problem("--config needs a file");
        else
            loadFile(file, problems);
    } else {
        // The error_code overload reports a failed lookup without throwing; the default file is
        // then treated as absent.
        std::error_code ec;
        if (std::filesystem::exists(defaultFile(), ec)) loadFile(defaultFile(), problems);
    }

    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--config") {
            // Steps over the file name, already used by the first pass, so that it does not end up
            // among the unknown arguments.
            ++i;
        } else if (a == "--api-url") {
            std::string error;
            if (!hasValue)
                problem("--api-url needs an address");
            else if (!set("APIUrl", args[++i], &error))
                problem(error);
        } else if (a == "--set" || a == "--start-param") {
            if (!hasValue) {
                problem(a + " needs NAME=VALUE");
                continue;
            }
            std::string_view name, value;
            // Held by reference because `name` and `value` are views into this argument.
            const std::string& pair = args[++i];
            if (!splitPair(pair, name, value)) {
                problem(a + ": not NAME=VALUE");
                continue;
            }
            if (a == "--start-param") {
                // The map comes into being with the first well-formed parameter, so startParams
                // stays empty when none was given. Names are not checked against a list, and a
                // repeated name takes the last value.
                if (!startParams) startParams.emplace();
                (*startParams)[std::string(name)] = std::string(value);
                continue;
            }
            std::string error;
            if (!set(name, value, &error)) problem(error);
        } else {
            rest.push_back(a);
        }
    }
    return rest;
}
