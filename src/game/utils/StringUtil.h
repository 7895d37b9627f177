#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Text helpers. "Space" means U+0020 only, never a tab or a line break.
class StringUtil {
public:
    // Fills the first occurrence of "{i}" with the i-th argument; other occurrences stay.
    static std::string format(std::string pattern, const std::vector<std::string>& args);
    template <typename... A>
    static std::string format(std::string pattern, const A&... args) {
        return format(std::move(pattern), std::vector<std::string>{toText(args)...});
    }
    static std::string toLocaleUpperCase(std::string_view text);
    // Display width: a UTF-16 code unit up to 255 counts 1, above 255 counts 2.
    static int strlen(std::string_view text);
    static std::string trim(std::string_view text);
    static std::string trimLeft(std::string_view text);
    static std::string trimRight(std::string_view text);
    // Both ends cut of white space (space, tab, line breaks, vertical tab, form feed); a text of white
    // space alone gives "" (unlike trim, which keeps a text of spaces alone as it is).
    static std::string trimWhiteSpace(std::string_view text);
    static std::string replace(std::string_view text, std::string_view search, std::string_view replacement);
    // Only the first occurrence, as the language texts' "{v}" placeholders are filled; an empty search
    // changes nothing.
    static std::string replaceFirst(std::string text, std::string_view search, std::string_view replacement);
    static bool startsWith(std::string_view text, std::string_view prefix);
    static bool endsWith(std::string_view text, std::string_view suffix);
    // True for a text (what a caller holds as text, not a number or an object).
    template <typename T>
    static constexpr bool isString(const T&) {
        return std::is_convertible_v<const T&, std::string_view>;
    }
    static bool isLetter(std::string_view text);
    static std::string escapeString(std::string_view text);
    // Text that others typed (player names, remarks), shown exactly as typed: "&", "<" and ">" as
    // entities, so that no markup is read from it.
    static std::string plainText(std::string_view text);

    static std::string toText(const std::string& s) { return s; }
    static std::string toText(std::string_view s) { return std::string(s); }
    static std::string toText(const char* s) { return s ? s : "null"; }
    static std::string toText(bool v) { return v ? "true" : "false"; }
    static std::string toText(char c) { return std::string(1, c); }
    static std::string toText(int v) { return std::to_string(v); }
    static std::string toText(unsigned v) { return std::to_string(v); }
    static std::string toText(unsigned long v) { return std::to_string(v); }
    static std::string toText(unsigned long long v) { return std::to_string(v); }
    static std::string toText(long v) { return std::to_string(v); }
    static std::string toText(long long v) { return std::to_string(v); }
    static std::string toText(double v);

    // The UTF-16 code units of a UTF-8 text, for rules that count them.
    static std::u16string toUtf16(std::string_view text);
    static std::string fromUtf16(std::u16string_view text);
};
