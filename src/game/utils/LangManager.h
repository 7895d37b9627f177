#pragma once
#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// The language table: text by key. A key the table lacks (or holds with an empty text) yields the
// key itself, since several windows pass a finished phrase in place of a key; an empty key yields "".
class LangManager {
public:
    LangManager() = delete;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    static inline Table langugeMap;

    // Builds the table from the embedded language file. False when the file is missing or broken
    // (the table is then empty and every key yields itself).
    static bool init();
    // Builds the table from a parsed language file: one child of the root per text, the key in
    // the attribute "key"; a later item replaces an earlier one of the same key.
    static void init(const pugi::xml_node& root);

    static std::string lang(std::string_view key);
    static std::string lang(const char* key);  // null yields ""
    static std::string getValue(std::string_view key);

    // Keeps "<" only where it opens a simple markup tag (a, b, f, i, l, p, s, t, u or "/" next);
    // any other "<" becomes "&lt;" so that it shows as itself in markup text.
    static std::string noSpecialStr(std::string_view text);

    static void reset() { langugeMap.clear(); }
};
