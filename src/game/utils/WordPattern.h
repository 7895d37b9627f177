#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A regular expression over Unicode code points (UTF-8 in, UTF-8 out), for the word filter: one
// search for containment, never a backtracking blow-up. The syntax is the usual one: alternatives
// "|", groups "(...)" and "(?:...)", ".", classes "[a-z]" and "[^...]", the escapes \d \w \s (and
// their capitals) and any escaped character, the quantifiers ? * + {n} {n,} {n,m}, and ^ $.
// Letters compare without regard to case (Latin, Greek, Cyrillic and full-width letters); "."
// takes line breaks too when dotAll is set. Everything works on whole characters, so "." never
// matches half of a Chinese character.
class WordPattern {
public:
    struct Flags {
        bool ignoreCase = true;
        bool dotAll = true;
    };

    // Compiles the pattern; on a syntax error ok() is false and error() says why (such a pattern
    // matches nothing).
    explicit WordPattern(std::string_view pattern);
    WordPattern(std::string_view pattern, Flags flags);
    ~WordPattern();
    WordPattern(WordPattern&&) noexcept;
    WordPattern& operator=(WordPattern&&) noexcept;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Whether the pattern matches anywhere in the text.
    bool search(std::string_view text) const;

    // The simple case mappings the comparison uses (a character without one maps to itself).
    static std::uint32_t toLower(std::uint32_t cp);
    static std::uint32_t toUpper(std::uint32_t cp);

    struct Program;

private:
    Flags flags_;
    std::unique_ptr<Program> program_;
    std::string error_;
};
