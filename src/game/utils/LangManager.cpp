/*
 * Loads the embedded language XML into one static table and answers lookups from it. Texts pass
 * through noSpecialStr on their way in, so a lookup only copies a stored text or hands back its
 * key. Both forms of init empty the table first, so a reload keeps nothing of the former one.
 */
#include "utils/LangManager.h"

#include "manager/DataAssets.h"

bool LangManager::init() {
    const engine::XmlDocument doc = DataAssets::xml(DataAssets::Lang);
    langugeMap.clear();
    if (!doc.ok()) return false;
    init(doc.root());
    return true;
}

void LangManager::init(const pugi::xml_node& root) {
    langugeMap.clear();
    for (const pugi::xml_node item : root.children()) {
        // A node that is no element has no attributes and would otherwise be stored under the key
        // "".
        if (item.type() != pugi::node_element) continue;
        langugeMap.insert_or_assign(item.attribute("key").as_string(), noSpecialStr(item.text().as_string()));
    }
}

std::string LangManager::lang(std::string_view key) { return getValue(key); }

std::string LangManager::lang(const char* key) { return key ? getValue(key) : std::string(); }

std::string LangManager::getValue(std::string_view key) {
    if (key.empty()) return {};
    const auto it = langugeMap.find(key);
    if (it != langugeMap.end() && !it->second.empty()) return it->second;
    return std::string(key);
}

std::string LangManager::noSpecialStr(std::string_view text) {
    auto keeps = [](char c) {
        switch (c) {
            case 'a': case 'A': case 'b': case 'B': case 'f': case 'F': case 'i': case 'I':
            case 'l': case 'L': case 'p': case 'P': case 's': case 'S': case 't': case 'T':
            case 'u': case 'U': case '/':
                return true;
            default:
                return false;
        }
    };
    std::string out(text);
    // From the end backwards, so a replacement never shifts a position still to be examined.
    for (size_t i = out.size(); i-- > 0;) {
        if (out[i] != '<') continue;
        // Only the next character decides: "<b>" stays, "a<3" becomes "a&lt;3", and a "<" at the
        // very end is replaced too.
        if (i + 1 < out.size() && keeps(out[i + 1])) continue;
        out.replace(i, 1, "&lt;");
    }
    return out;
}
