#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace engine {

// One regular expression, compiled once by RE2 and searched for anywhere in a text: UTF-8 on both
// sides, letters compared without regard to case, "." taking any one character, line breaks too.
// RE2 never backtracks, so a search takes time linear in the text whatever the pattern. Its dialect
// is the usual Perl-like one, with these differences from a script engine's:
// - \s, \d, \w and \b know ASCII only (a full-width or no-break space is not \s);
// - case folding is Unicode's simple folding, wider than a script's upper-casing: "ſ" matches "s",
//   the Kelvin sign matches "k", and "σ", "ς" and "Σ" match one another ("ß" still never matches "ss");
// - back-references and look-arounds do not exist, so a pattern using them does not compile;
// - a pattern and its automaton must fit RE2's memory budget (8 MB by default): a bigger pattern
//   does not compile, and a search whose automaton outgrows it goes on with a slower, still linear,
//   matcher.
// A pattern that does not compile matches nothing; ok() is false and error() says why.
class TextPattern {
public:
    // The pattern that matches no text.
    TextPattern();
    explicit TextPattern(std::string_view pattern);
    ~TextPattern();
    TextPattern(TextPattern&&) noexcept;
    TextPattern& operator=(TextPattern&&) noexcept;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Whether the pattern matches anywhere in the text.
    bool search(std::string_view text) const;

private:
    std::unique_ptr<re2::RE2> re_;
    std::string error_;
};

}  // namespace engine
