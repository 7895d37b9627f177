/*
 * Splits three comma-separated lists out of an XML root and draws names from them. Until init()
 * has run, and again after reset(), getName() returns an empty text. The shared len and index are
 * overwritten at each step of a draw.
 */
#include "utils/RandomNameManager.h"

#include <string_view>

#include "utils/Rnd.h"

namespace {

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// " Li, ,Bo" gives "Li", "" and "Bo". A missing or empty child gives one empty entry, not an empty
// list.
std::vector<std::string> entries(const pugi::xml_node& root, const char* name) {
    std::vector<std::string> out;
    const std::string_view text = root.child(name).text().as_string();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        std::string_view entry = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!entry.empty() && isWhite(entry.front())) entry.remove_prefix(1);
        while (!entry.empty() && isWhite(entry.back())) entry.remove_suffix(1);
        out.emplace_back(entry);
        if (comma == std::string_view::npos) break;
        // After a trailing comma this equals the text's size, which substr still accepts, so one
        // last empty entry follows.
        start = comma + 1;
    }
    return out;
}

}  // namespace

void RandomNameManager::init(const pugi::xml_node& root) {
    nameMap = NameMap{entries(root, "first"), entries(root, "woman"), entries(root, "man")};
}

std::string RandomNameManager::getName() {
    if (!nameMap) return {};
    len = static_cast<int>(nameMap->first.size());
    if (len == 0) return {};
    index = Rnd::integer(0, len);
    std::string name = nameMap->first[static_cast<std::size_t>(index)];
    // The upper bound is excluded, so the draw is 0 (woman) or 1 (man).
    index = Rnd::integer(0, 2);
    const std::vector<std::string>& given = index == 0 ? nameMap->woman : nameMap->man;
    len = static_cast<int>(given.size());
    if (len == 0) return name;
    index = Rnd::integer(0, len);
    return name + given[static_cast<std::size_t>(index)];
}

void RandomNameManager::reset() {
    nameMap.reset();
    len = 0;
    index = 0;
}
