/*
 * Stateless helpers that take UTF-8 text and return a new text, a width or a yes or no. Most
 * compare plain bytes, which works because an ASCII byte never occurs inside a longer UTF-8
 * character; strlen counts by UTF-16 units instead. Number texts come from HashKey, so they match
 * the keys a HashMap makes from numbers.
 */
#include "utils/StringUtil.h"

#include "engine/TextMarkup.h"
#include "engine/Utf8.h"

#include "utils/HashMap.h"

std::string StringUtil::toText(double v) { return HashKey::numberText(v); }

// Each argument fills only the first place of its placeholder: "{0}-{0}" with "a" gives "a-{0}".
// An argument without a placeholder is passed over.
std::string StringUtil::format(std::string pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string ph = "{" + std::to_string(i) + "}";
        auto pos = pattern.find(ph);
        if (pos != std::string::npos) pattern.replace(pos, ph.size(), args[i]);
    }
    return pattern;
}

// Changes a to z only, whatever the locale; all other bytes stay as they are.
std::string StringUtil::toLocaleUpperCase(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::u16string StringUtil::toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    // No step in the loop header: decodeUtf8 moves i past the character it reads.
    for (std::size_t i = 0; i < s.size();) {
        std::uint32_t cp = engine::decodeUtf8(s, i);
        if (cp >= 0x10000) {
            // Above 0xFFFF a character takes two units. For 0x1F600 the rest is 0xF600: its upper
            // bits 0x3D give 0xD83D, its lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string StringUtil::fromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::uint32_t cp = s[i];
        // Joins a high unit only with a low unit right behind it; an unpaired one goes on with its
        // own value.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        engine::appendUtf8(out, cp);
    }
    return out;
}

// Width in columns of a sort: "ab" is 2, a character above 255 counts 2, and one that needs two
// UTF-16 units counts 4.
int StringUtil::strlen(std::string_view text) {
    int n = 0;
    for (char16_t u : toUtf16(text)) n += u > 255 ? 2 : 1;
    return n;
}

std::string StringUtil::trimLeft(std::string_view text) {
    auto pos = text.find_first_not_of(' ');
    // A text of nothing but spaces comes back unchanged, here and in trimRight and trim, whereas
    // trimWhiteSpace returns "".
    if (pos == std::string_view::npos) return std::string(text);
    return std::string(text.substr(pos));
}

std::string StringUtil::trimRight(std::string_view text) {
    auto pos = text.find_last_not_of(' ');
    if (pos == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, pos + 1));
}

std::string StringUtil::trim(std::string_view text) { return trimLeft(trimRight(text)); }

std::string StringUtil::trimWhiteSpace(std::string_view text) {
    constexpr std::string_view kWhite = " \t\n\r\v\f";
    const auto begin = text.find_first_not_of(kWhite);
    if (begin == std::string_view::npos) return "";
    return std::string(text.substr(begin, text.find_last_not_of(kWhite) - begin + 1));
}

std::string StringUtil::replace(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search text would be found at the same position forever.
    if (search.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    for (;;) {
        auto hit = text.find(search, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        // Resumes behind the hit, so inserted text is not searched again: "aaa" with "aa" replaced
        // by "b" gives "ba".
        pos = hit + search.size();
    }
    out.append(text.substr(pos));
    return out;
}

bool StringUtil::startsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool StringUtil::endsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

bool StringUtil::isLetter(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

std::string StringUtil::escapeString(std::string_view text) { return engine::escapeTextMarkup(text, "<>"); }

std::string StringUtil::plainText(std::string_view text) { return engine::escapeTextMarkup(text, "&<>"); }

std::string StringUtil::replaceFirst(std::string text, std::string_view search, std::string_view replacement) {
    // An empty search text is found at 0 and would put the replacement in front, hence the check.
    if (const auto at = text.find(search); !search.empty() && at != std::string::npos)
        text.replace(at, search.size(), replacement);
    return text;
}
