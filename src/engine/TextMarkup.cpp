/*
 * Reads lightly marked-up text in one pass and gives a plain string with the style runs that cover
 * it. scan cuts the input into raw text and tags and hands them over in source order, which
 * matters because a tag changes the look of the text after it. Builder decodes the text, keeps a
 * stack of the styles in force and joins neighbours of equal style. Spans and stripped text are
 * derived from that one result, while escaping works on its own in the other direction.
 */
#include "engine/TextMarkup.h"

#include "engine/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}


// Decodes one entity at text[pos] == '&'; returns the characters consumed (0: not an entity).
size_t decodeEntity(std::string_view text, size_t pos, std::string& out) {
    // The longest entity is short: looking further would make a run of "&" quadratic.
    const size_t semi = text.substr(0, std::min(text.size(), pos + 11)).find(';', pos);
    // The window ends 10 characters after the "&", so a name has at most 9 characters; a
    // full-length code such as "&#x10FFFF;" takes 10 in all and fits.
    if (semi == std::string_view::npos) return 0;
    const std::string_view name = text.substr(pos + 1, semi - pos - 1);
    static const std::pair<const char*, const char*> named[] = {
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    for (const auto& [n, v] : named) {
        if (name == n) {
            out += v;
            return semi - pos + 1;
        }
    }
    // "&#x41;" has the name "#x41": the hex digits "41" give 65, "A" is appended and 6 characters
    // are consumed. The digits must be read to their end and fit 32 bits, so "&#12a;" and "&#x;"
    // are no entities.
    if (name.size() >= 2 && name[0] == '#') {
        std::uint32_t cp = 0;
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        if (ec == std::errc() && p == digits.data() + digits.size() && !digits.empty()) {
            appendUtf8(out, cp);
            return semi - pos + 1;
        }
    }
    return 0;
}

std::string decodeText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            if (const size_t n = decodeEntity(text, i, out)) {
                // Going on after the entity decodes each one once: "&amp;lt;" becomes "&lt;", not
                // "<".
                i += n;
                continue;
            }
        }
        out.push_back(text[i++]);
    }
    return out;
}

struct Tag {
    std::string name;  // lower case, without "/"
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attrs;  // names lower case, values decoded
};

bool parseTag(std::string_view body, Tag& tag) {
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    };
    if (i < body.size() && body[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const size_t nameStart = i;
    while (i < body.size() && (std::isalnum(static_cast<unsigned char>(body[i])) || body[i] == '_' || body[i] == '-')) ++i;
    // A name must start with a letter, so "<3>" and the middle of "a < b > c" stay text.
    if (i == nameStart || !std::isalpha(static_cast<unsigned char>(body[nameStart]))) return false;
    tag.name = lower(body.substr(nameStart, i - nameStart));
    for (;;) {
        skipSpace();
        if (i >= body.size() || body[i] == '/') break;
        const size_t an = i;
        while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i])) && body[i] != '=' && body[i] != '/') ++i;
        std::string attr = lower(body.substr(an, i - an));
        skipSpace();
        std::string value;
        if (i < body.size() && body[i] == '=') {
            ++i;
            skipSpace();
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                const char q = body[i++];
                const size_t end = body.find(q, i);
                // scan ends the body at the first ">", so a quoted value cut there has no closing
                // quote and the whole tag is refused; a ">" in a value has to be written "&gt;".
                if (end == std::string_view::npos) return false;
                value = decodeText(body.substr(i, end - i));
                i = end + 1;
            } else {
                const size_t vs = i;
                while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
                value = decodeText(body.substr(vs, i - vs));
            }
        }
        if (attr.empty()) break;
        tag.attrs.emplace_back(std::move(attr), std::move(value));
    }
    return true;
}

std::uint32_t parseColour(const std::string& v, std::uint32_t def) {
    std::string_view s = v;
    // from_chars reads no prefix in base 16, so it is taken off first: "#ff8000", "0xff8000" and
    // "ff8000" all give 0xFF8000. With eight digits the mask drops the top two, so "80ff0000"
    // gives 0xFF0000. Leftover characters or a number beyond 32 bits give def.
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    std::uint32_t c = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), c, 16);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return def;
    return c & 0xFFFFFF;
}

// With current at 12, "+4" gives 16, "-20" gives 1 and "14px" gives 14, as what follows the digits
// is ignored. Without a number, current stays.
int parseSize(const std::string& v, int current) {
    if (v.empty()) return current;
    int n = 0;
    const char* b = v.data() + ((v[0] == '+' || v[0] == '-') ? 1 : 0);
    const auto [p, ec] = std::from_chars(b, v.data() + v.size(), n);
    if (ec != std::errc()) return current;
    if (v[0] == '+') return std::max(1, current + n);
    if (v[0] == '-') return std::max(1, current - n);
    return std::max(1, n);
}

class Builder {
public:
    explicit Builder(const TextStyle& base) { stack_.push_back({"", base}); }

    void text(std::string_view raw) {
        // Decoding comes first, so a carriage return written as "&#13;" is turned into "\n" as
        // well.
        const std::string decoded = decodeText(raw);
        std::string normal;
        normal.reserve(decoded.size());
        for (size_t i = 0; i < decoded.size(); ++i) {
            if (decoded[i] == '\r') {
                normal.push_back('\n');
                if (i + 1 < decoded.size() && decoded[i + 1] == '\n') ++i;
            } else {
                normal.push_back(decoded[i]);
            }
        }
        append(normal);
    }

    void tag(const Tag& t) {
        // Tested before closing, so "<br>", "<br/>" and "</br>" all break the line, and none is
        // put on the stack.
        if (t.name == "br") {
            append("\n");
            return;
        }
        if (t.closing) {
            if (t.name == "p" && !out_.runs.empty()) paragraphEnded_ = true;  // breaks only if text follows
            // Closes the nearest open tag of that name and all opened inside it: in "<b><i>x</b>y"
            // the y has the base look again. The base style at index 0 is out of reach, so the
            // stack never runs empty, and a closing tag without a match changes no style.
            for (size_t i = stack_.size(); i-- > 1;) {
                if (stack_[i].first == t.name) {
                    stack_.resize(i);
                    break;
                }
            }
            return;
        }
        TextStyle style = stack_.back().second;
        if (t.name == "b") style.bold = true;
        else if (t.name == "i") style.italic = true;
        else if (t.name == "u") style.underline = true;
        else if (t.name == "font") {
            for (const auto& [k, v] : t.attrs) {
                if (k == "color") style.colour = parseColour(v, style.colour);
                else if (k == "size") style.size = parseSize(v, style.size);
            }
        }
        stack_.push_back({t.name, style});
    }

    StyledText finish() { return std::move(out_); }

private:
    void append(std::string_view s) {
        if (s.empty()) return;
        if (paragraphEnded_) {
            // Cleared before the nested call, which would otherwise never end. "<p>a</p><p>b</p>"
            // gives "a\nb", with no line break at the end.
            paragraphEnded_ = false;
            append("\n");
        }
        const TextStyle& style = stack_.back().second;
        const std::size_t at = out_.text.size();
        out_.text += s;
        // Equal neighbours share a run, so "a<b></b>c" gives a single run from 0 to 2.
        if (!out_.runs.empty() && out_.runs.back().style == style) {
            out_.runs.back().end = out_.text.size();
            return;
        }
        out_.runs.push_back({style, at, out_.text.size()});
    }

    std::vector<std::pair<std::string, TextStyle>> stack_;
    StyledText out_;
    bool paragraphEnded_ = false;
};

// Linear in the text however many "<" it holds: the next "<" and ">" are found once each.
template <typename OnText, typename OnTag>
void scan(std::string_view text, OnText onText, OnTag onTag) {
    // i is where the search goes on, textStart where the text not yet handed over begins; a "<"
    // that opens no tag moves only i. In "1 < 2 <b>" the tag found at 6 first sends out "1 < 2 "
    // as one piece.
    size_t i = 0, textStart = 0;
    size_t nextOpen = 0, nextClose = 0;
    bool openKnown = false, closeKnown = false;
    while (i < text.size()) {
        if (!openKnown || nextOpen < i) {
            nextOpen = text.find('<', i);
            openKnown = true;
        }
        if (nextOpen == std::string_view::npos) break;
        i = nextOpen;
        if (!closeKnown || (nextClose != std::string_view::npos && nextClose <= i)) {
            nextClose = text.find('>', i + 1);
            closeKnown = true;
        }
        if (nextClose == std::string_view::npos) break;  // no tag can close any more
        const size_t following = text.find('<', i + 1);
        // A "<" followed by another before the ">" opens no tag: the later one may.
        if (following != std::string_view::npos && following < nextClose) {
            nextOpen = following;
            i = following;
            continue;
        }
        nextOpen = following;
        Tag tag;
        if (parseTag(text.substr(i + 1, nextClose - i - 1), tag)) {
            if (i > textStart) onText(text.substr(textStart, i - textStart));
            onTag(tag);
            i = nextClose + 1;
            textStart = i;
            continue;
        }
        ++i;
    }
    if (textStart < text.size()) onText(text.substr(textStart));
}

}  // namespace

StyledText parseStyledText(std::string_view text, const TextStyle& base) {
    Builder b(base);
    scan(text, [&](std::string_view t) { b.text(t); }, [&](const Tag& t) { b.tag(t); });
    return b.finish();
}

std::vector<TextSpan> parseTextMarkup(std::string_view text, const TextSpan& base) {
    const StyledText styled = parseStyledText(text, base);
    std::vector<TextSpan> out;
    out.reserve(styled.runs.size());
    for (const auto& run : styled.runs) {
        TextSpan span;
        static_cast<TextStyle&>(span) = run.style;
        span.text = styled.text.substr(run.begin, run.end - run.begin);
        out.push_back(std::move(span));
    }
    return out;
}

// Line breaks from "<br>" and ended paragraphs stay in the result; the style passed here has no
// effect on the text.
std::string stripTextMarkup(std::string_view text) {
    return parseStyledText(text, TextStyle{}).text;
}

// An "&" is escaped only when `which` has it; otherwise entities already in the text stay
// entities. Characters in `which` that have no entity here pass unchanged.
std::string escapeTextMarkup(std::string_view text, std::string_view which) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (which.find(c) == std::string_view::npos)
            out += c;
        else if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

}  // namespace engine
