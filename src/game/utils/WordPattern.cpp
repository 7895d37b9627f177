/*
 * Compiles a regular-expression-like pattern into a small instruction program and tells whether
 * some part of a UTF-8 text matches it. The constructor runs the whole chain: Parser builds a tree
 * of Nodes, Program::compile flattens it into instructions, and indexStart prepares a lookup of
 * possible first letters. search then walks the text once, keeping the set of instructions that
 * are still alive, so it never backtracks. It gives only yes or no, which is why groups capture
 * nothing. Pattern and text are both handled as code points.
 */
#include "utils/WordPattern.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/Utf8.h"

namespace {

using Range = std::pair<std::uint32_t, std::uint32_t>;
constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;
// Bounds that keep a hostile or mistyped pattern from eating the memory.
constexpr int kMaxRepeat = 1000;
constexpr std::size_t kMaxProgram = 2'000'000;

// Ranges include both ends and may overlap or stand in any order. With no ranges, a plain class
// matches nothing and a negated one matches every character.
struct CharClass {
    std::vector<Range> ranges;
    bool negated = false;
};

// The kind decides which fields count: Char uses cp, Class uses cls, and Concat, Alt and Repeat
// use kids. A Repeat has exactly one kid and is the only kind that reads min and max.
struct Node {
    enum Kind { Empty, Char, Any, Class, Begin, End, Concat, Alt, Repeat } kind = Empty;
    std::uint32_t cp = 0;
    CharClass cls;
    std::vector<Node> kids;
    int min = 0;
    int max = 0;  // -1: no upper bound
};

std::vector<Range> complement(std::vector<Range> ranges) {
    // The scan below looks for gaps from left to right, so the ranges must be in ascending order.
    std::sort(ranges.begin(), ranges.end());
    std::vector<Range> out;
    // The lowest code point not yet covered. For the digits, the gap before '0' gives 0 to 0x2F,
    // next moves to 0x3A, and the tail runs from 0x3A to the maximum.
    std::uint32_t next = 0;
    for (const auto& [lo, hi] : ranges) {
        if (lo > next) out.emplace_back(next, lo - 1);
        // Moves forward only, so a range lying inside an earlier one does not reopen covered
        // ground.
        if (hi + 1 > next) next = hi + 1;
    }
    if (next <= kMaxCodePoint) out.emplace_back(next, kMaxCodePoint);
    return out;
}

const std::vector<Range>& digits() {
    static const std::vector<Range> r{{'0', '9'}};
    return r;
}
const std::vector<Range>& wordChars() {
    static const std::vector<Range> r{{'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}};
    return r;
}
const std::vector<Range>& spaces() {
    static const std::vector<Range> r{{0x09, 0x0D}, {0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680},
                                      {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F},
                                      {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};
    return r;
}

// The characters that "." refuses unless dotAll is set.
bool isLineBreak(std::uint32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// Recursive descent over the decoded pattern: alternation calls sequence, sequence calls repeated,
// repeated calls atom, and atom returns to alternation for a group. All of them share the cursor
// pos_ and the first error.
class Parser {
public:
    explicit Parser(std::string_view text) {
        // Decoding first makes a quantifier apply to a whole character, not to the last byte of a
        // multi-byte one.
        for (std::size_t i = 0; i < text.size();) cps_.push_back(engine::decodeUtf8(text, i));
    }

    bool parse(Node& out, std::string& error) {
        out = alternation();
        // alternation consumes every "|" it meets, so the only character that can stop it before
        // the end is a ")" without an opening bracket.
        if (error_.empty() && pos_ < cps_.size()) error_ = "unmatched )";
        error = error_;
        return error_.empty();
    }

private:
    bool atEnd() const { return pos_ >= cps_.size(); }
    // Gives 0 past the end, but a pattern may itself contain U+0000, so the end has to be tested
    // with atEnd.
    std::uint32_t peek(std::size_t ahead = 0) const {
        return pos_ + ahead < cps_.size() ? cps_[pos_ + ahead] : 0;
    }
    // Keeps the first error and jumps to the end. Every parsing loop then stops by itself, and
    // later complaints from the callers, such as an unterminated group, do not replace the real
    // cause.
    void fail(const char* why) {
        if (error_.empty()) error_ = why;
        pos_ = cps_.size();
    }

    Node alternation() {
        Node first = sequence();
        // A single branch is returned without an Alt around it. An empty branch, as in "a|", is a
        // Concat without kids and matches the empty text.
        if (atEnd() || peek() != '|') return first;
        Node alt;
        alt.kind = Node::Alt;
        alt.kids.push_back(std::move(first));
        while (!atEnd() && peek() == '|') {
            ++pos_;
            alt.kids.push_back(sequence());
        }
        return alt;
    }

    Node sequence() {
        Node seq;
        seq.kind = Node::Concat;
        while (!atEnd() && peek() != '|' && peek() != ')') seq.kids.push_back(repeated());
        return seq;
    }

    // Reads one atom and wraps it once for each quantifier that follows, so "a{2}{3}" becomes a
    // Repeat inside a Repeat and asks for six letters.
    Node repeated() {
        Node atom = this->atom();
        for (;;) {
            int min = 0, max = 0;
            if (atEnd()) break;
            const std::uint32_t c = peek();
            if (c == '*') {
                min = 0, max = -1, ++pos_;
            } else if (c == '+') {
                min = 1, max = -1, ++pos_;
            } else if (c == '?') {
                // This "?" directly follows the atom and means optional; one that follows another
                // quantifier is swallowed further down.
                min = 0, max = 1, ++pos_;
            } else if (c == '{' && braces(min, max)) {
            } else {
                break;
            }
            if (!atEnd() && peek() == '?') ++pos_;  // lazy or greedy: the same for containment
            // Only a bare anchor is refused. In "(^)*" the group yields a Concat, which may be
            // repeated.
            if (atom.kind == Node::Begin || atom.kind == Node::End) {
                fail("nothing to repeat");
                break;
            }
            // Tested before anything is compiled, because compile writes the body out once per
            // repetition. An open upper bound is -1 and passes.
            if (min > kMaxRepeat || max > kMaxRepeat) {
                fail("repetition too large");
                break;
            }
            if (max != -1 && max < min) {
                fail("numbers out of order in {} quantifier");
                break;
            }
            Node rep;
            rep.kind = Node::Repeat;
            rep.min = min;
            rep.max = max;
            rep.kids.push_back(std::move(atom));
            atom = std::move(rep);
        }
        return atom;
    }

    // "{n}", "{n,}" or "{n,m}" at the cursor; anything else leaves "{" to be read as itself.
    bool braces(int& min, int& max) {
        // Works on a copy of the cursor; pos_ moves only once the closing brace is found, so a
        // failed attempt consumes nothing.
        std::size_t p = pos_ + 1;
        auto number = [&](int& v) {
            const std::size_t start = p;
            long long n = 0;
            while (p < cps_.size() && cps_[p] >= '0' && cps_[p] <= '9') {
                // The cap prevents overflow on long digit strings and still lies above kMaxRepeat,
                // so such a count is refused later.
                n = std::min<long long>(n * 10 + (cps_[p] - '0'), 1'000'000);
                ++p;
            }
            v = static_cast<int>(n);
            return p > start;
        };
        // A lower bound is required: "a{,3}" is read as plain characters.
        if (!number(min)) return false;
        max = min;
        if (p < cps_.size() && cps_[p] == ',') {
            ++p;
            if (!number(max)) max = -1;
        }
        if (p >= cps_.size() || cps_[p] != '}') return false;
        pos_ = p + 1;
        return true;
    }

    // Called only when a character is left that is neither "|" nor ")", since sequence stops at
    // those. It therefore consumes at least one character, which keeps the loop in sequence
    // moving.
    Node atom() {
        Node n;
        const std::uint32_t c = peek();
        ++pos_;
        switch (c) {
            case '(': {
                if (peek() == '?') {
                    if (peek(1) != ':') {
                        fail("unsupported group");
                        return n;
                    }
                    // "(?:" and "(" give the same result, because no group is captured.
                    pos_ += 2;
                }
                n = alternation();
                if (atEnd() || peek() != ')') {
                    fail("unterminated group");
                    return n;
                }
                ++pos_;
                return n;
            }
            case '.': n.kind = Node::Any; return n;
            case '^': n.kind = Node::Begin; return n;
            case '$': n.kind = Node::End; return n;
            case '[': return charClass();
            case '\\': return escape();
            case '*':
            case '+':
            case '?': fail("nothing to repeat"); return n;
            default: n.kind = Node::Char; n.cp = c; return n;
        }
    }

    // After a backslash: a class (\d \w \s and their capitals) or one character.
    bool escapeInto(CharClass& cls, std::uint32_t& single, bool& isSingle) {
        if (atEnd()) {
            fail("\\ at end of pattern");
            return false;
        }
        const std::uint32_t c = peek();
        ++pos_;
        isSingle = false;
        switch (c) {
            case 'd': cls.ranges = digits(); return true;
            case 'D': cls.ranges = complement(digits()); return true;
            case 'w': cls.ranges = wordChars(); return true;
            case 'W': cls.ranges = complement(wordChars()); return true;
            case 's': cls.ranges = spaces(); return true;
            case 'S': cls.ranges = complement(spaces()); return true;
            case 'b':
            case 'B': fail("word boundaries are not supported"); return false;
            default: break;
        }
        isSingle = true;
        switch (c) {
            case 'n': single = '\n'; return true;
            case 'r': single = '\r'; return true;
            case 't': single = '\t'; return true;
            case 'f': single = '\f'; return true;
            case 'v': single = '\v'; return true;
            case '0': single = 0; return true;
            case 'x':
            case 'u': {
                const int len = c == 'x' ? 2 : 4;
                std::uint32_t v = 0;
                for (int i = 0; i < len; ++i) {
                    // Looks ahead without moving the cursor. "\x41" gives 4 * 16 + 1 = 65, the
                    // letter A; in "\xg" the cursor stays behind the x, so the pattern reads as
                    // "xg".
                    const std::uint32_t h = peek(static_cast<std::size_t>(i));
                    int d = -1;
                    if (h >= '0' && h <= '9') d = static_cast<int>(h - '0');
                    if (h >= 'a' && h <= 'f') d = static_cast<int>(h - 'a' + 10);
                    if (h >= 'A' && h <= 'F') d = static_cast<int>(h - 'A' + 10);
                    if (d < 0 || pos_ + static_cast<std::size_t>(i) >= cps_.size()) {
                        single = c;  // not a code: the letter itself
                        return true;
                    }
                    v = v * 16 + static_cast<std::uint32_t>(d);
                }
                pos_ += static_cast<std::size_t>(len);
                single = v;
                return true;
            }
            default:
                if (c >= '1' && c <= '9') {
                    fail("back references are not supported");
                    return false;
                }
                single = c;
                return true;
        }
    }

    Node escape() {
        Node n;
        CharClass cls;
        std::uint32_t single = 0;
        bool isSingle = false;
        if (!escapeInto(cls, single, isSingle)) return n;
        if (isSingle) {
            n.kind = Node::Char;
            n.cp = single;
        } else {
            n.kind = Node::Class;
            n.cls = std::move(cls);
        }
        return n;
    }

    // The opening bracket is already consumed. A "]" ends the class even as its first character,
    // so "[]" is a class without members.
    Node charClass() {
        Node n;
        n.kind = Node::Class;
        if (peek() == '^' && !atEnd()) {
            n.cls.negated = true;
            ++pos_;
        }
        // Reads one member. A class escape such as \d adds its ranges at once and leaves isSingle
        // false, because it cannot be the end of a range.
        auto member = [&](std::uint32_t& cp, bool& isSingle) {
            if (peek() == '\\') {
                ++pos_;
                CharClass sub;
                if (!escapeInto(sub, cp, isSingle)) return false;
                if (!isSingle) n.cls.ranges.insert(n.cls.ranges.end(), sub.ranges.begin(), sub.ranges.end());
                return true;
            }
            cp = peek();
            ++pos_;
            isSingle = true;
            return true;
        };
        while (!atEnd() && peek() != ']') {
            std::uint32_t lo = 0;
            bool single = false;
            if (!member(lo, single)) return n;
            if (!single) continue;
            // A dash right before "]" is an ordinary member, so "[a-]" holds "a" and "-".
            if (peek() == '-' && pos_ + 1 < cps_.size() && peek(1) != ']') {
                ++pos_;
                std::uint32_t hi = 0;
                bool hiSingle = false;
                if (!member(hi, hiSingle)) return n;
                if (!hiSingle) {
                    // "a-\d": the dash is itself.
                    n.cls.ranges.emplace_back(lo, lo);
                    n.cls.ranges.emplace_back('-', '-');
                    continue;
                }
                if (hi < lo) {
                    fail("range out of order in character class");
                    return n;
                }
                n.cls.ranges.emplace_back(lo, hi);
            } else {
                n.cls.ranges.emplace_back(lo, lo);
            }
        }
        if (atEnd()) {
            fail("unterminated character class");
            return n;
        }
        ++pos_;  // ']'
        return n;
    }

    std::vector<std::uint32_t> cps_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// The flat form of the pattern. Consuming instructions continue at the next index, while Split and
// Jmp name their targets, so the order of the instructions in code is part of the meaning.
struct WordPattern::Program {
    struct Inst {
        enum Op { Char, Any, AnyButBreak, Class, Split, Jmp, Begin, End, Match } op;
        std::uint32_t cp = 0;
        // Target of Split and Jmp, or the index into classes for Class; y is the second target of
        // Split.
        int x = 0;
        int y = 0;
    };
    std::vector<Inst> code;
    std::vector<CharClass> classes;
    bool tooLarge = false;

    // Where a match may begin, worked out once: the consuming instructions reachable from the start,
    // by the letter they take (so each position of a text looks only at the words that begin with its
    // letter). Not used when the start reaches an anchor, whose outcome depends on the position.
    bool startIndexed = false;
    bool startMatches = false;
    std::unordered_map<std::uint32_t, std::vector<int>> startByLower, startByUpper;
    std::vector<int> startOther;

    // Follows the jumps from instruction 0 without reading a character and collects the consuming
    // instructions it reaches. Needs the finished program including Match, since reaching Match
    // means that the pattern accepts the empty text.
    void indexStart(bool ignoreCase) {
        std::vector<char> seen(code.size(), 0);
        std::vector<int> stack{0}, consuming;
        while (!stack.empty()) {
            const int pc = stack.back();
            stack.pop_back();
            if (seen[static_cast<std::size_t>(pc)]) continue;
            seen[static_cast<std::size_t>(pc)] = 1;
            const Inst& in = code[static_cast<std::size_t>(pc)];
            switch (in.op) {
                case Inst::Match: startMatches = true; break;
                case Inst::Jmp: stack.push_back(in.x); break;
                case Inst::Split:
                    stack.push_back(in.y);
                    stack.push_back(in.x);
                    break;
                case Inst::Begin:
                // Leaves startIndexed false with the lookup lists still empty, so search enters at
                // instruction 0 for each position.
                case Inst::End: return;  // position-dependent: search the plain way
                default: consuming.push_back(pc); break;
            }
        }
        for (int pc : consuming) {
            const Inst& in = code[static_cast<std::size_t>(pc)];
            if (in.op != Inst::Char) {
                startOther.push_back(pc);
            } else if (ignoreCase) {
                // Both indexes are needed because two letters may agree in one case only: U+03C2
                // and U+03C3 have different lower forms here but share the upper form U+03A3.
                startByLower[WordPattern::toLower(in.cp)].push_back(pc);
                startByUpper[WordPattern::toUpper(in.cp)].push_back(pc);
            } else {
                startByLower[in.cp].push_back(pc);
            }
        }
        startIndexed = true;
    }

    // The instruction is added even when the limit is passed, so the returned index is valid and
    // callers may write to it before they check tooLarge.
    int emit(Inst::Op op) {
        code.push_back({op});
        if (code.size() > kMaxProgram) tooLarge = true;
        return static_cast<int>(code.size()) - 1;
    }
    int here() const { return static_cast<int>(code.size()); }

    // Appends the code for one node; control leaves it by running on to whatever is emitted next.
    // Once tooLarge is set, jump targets may remain unfilled, so the program must then be thrown
    // away, as the constructor does.
    void compile(const Node& n, bool dotAll) {
        if (tooLarge) return;
        switch (n.kind) {
            case Node::Empty: return;
            case Node::Char: code[static_cast<std::size_t>(emit(Inst::Char))].cp = n.cp; return;
            case Node::Any: emit(dotAll ? Inst::Any : Inst::AnyButBreak); return;
            case Node::Class: {
                classes.push_back(n.cls);
                code[static_cast<std::size_t>(emit(Inst::Class))].x = static_cast<int>(classes.size()) - 1;
                return;
            }
            case Node::Begin: emit(Inst::Begin); return;
            case Node::End: emit(Inst::End); return;
            case Node::Concat:
                for (const Node& k : n.kids) compile(k, dotAll);
                return;
            // "ab|c" becomes 0 Split(1, 4), 1 a, 2 b, 3 Jmp 5, 4 c. The last branch needs no Split
            // or Jmp, and the exits are filled in once the end is known.
            case Node::Alt: {
                std::vector<int> exits;
                for (std::size_t i = 0; i < n.kids.size(); ++i) {
                    if (i + 1 < n.kids.size()) {
                        const int split = emit(Inst::Split);
                        code[static_cast<std::size_t>(split)].x = here();
                        compile(n.kids[i], dotAll);
                        exits.push_back(emit(Inst::Jmp));
                        if (tooLarge) return;
                        code[static_cast<std::size_t>(split)].y = here();
                    } else {
                        compile(n.kids[i], dotAll);
                    }
                }
                for (int e : exits) code[static_cast<std::size_t>(e)].x = here();
                return;
            }
            case Node::Repeat: {
                const Node& body = n.kids.front();
                // The required repetitions are written out as copies of the body, one after the
                // other.
                for (int i = 0; i < n.min && !tooLarge; ++i) compile(body, dotAll);
                // Open-ended: "a*" becomes 0 Split(1, 3), 1 a, 2 Jmp 0, so each round chooses
                // between the body and leaving. A body that can be empty makes a loop that
                // consumes nothing, which the seen marks in indexStart and search cut off.
                if (n.max == -1) {
                    const int split = emit(Inst::Split);
                    code[static_cast<std::size_t>(split)].x = here();
                    compile(body, dotAll);
                    const int back = emit(Inst::Jmp);
                    if (tooLarge) return;
                    code[static_cast<std::size_t>(back)].x = split;
                    code[static_cast<std::size_t>(split)].y = here();
                    return;
                }
                // Optional copies, each behind a Split that can leave for the common end. "a{2,4}"
                // becomes a, a, Split(3, 6), a, Split(5, 6), a, with 6 as the next instruction.
                std::vector<int> splits;
                for (int i = n.min; i < n.max && !tooLarge; ++i) {
                    const int split = emit(Inst::Split);
                    code[static_cast<std::size_t>(split)].x = here();
                    splits.push_back(split);
                    compile(body, dotAll);
                }
                if (tooLarge) return;
                for (int s : splits) code[static_cast<std::size_t>(s)].y = here();
                return;
            }
        }
    }
};

WordPattern::WordPattern(std::string_view pattern) : WordPattern(pattern, Flags{}) {}

// On a parse error or an oversized program, error_ holds the reason and program_ stays null;
// search then returns false for every text.
WordPattern::WordPattern(std::string_view pattern, Flags flags) : flags_(flags) {
    Node root;
    Parser parser(pattern);
    if (!parser.parse(root, error_)) return;
    auto program = std::make_unique<Program>();
    program->compile(root, flags_.dotAll);
    if (program->tooLarge) {
        error_ = "pattern too large";
        return;
    }
    // Match must be the last instruction and must be in place before indexStart walks the code.
    program->emit(Program::Inst::Match);
    program->indexStart(flags_.ignoreCase);
    program_ = std::move(program);
}

// Defaulted here, below the definition of Program, because destroying an owned Program needs the
// complete type.
WordPattern::~WordPattern() = default;
WordPattern::WordPattern(WordPattern&&) noexcept = default;
WordPattern& WordPattern::operator=(WordPattern&&) noexcept = default;

bool WordPattern::search(std::string_view text) const {
    if (!program_) return false;
    const auto& code = program_->code;
    std::vector<std::uint32_t> cps;
    cps.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) cps.push_back(engine::decodeUtf8(text, i));
    const std::size_t n = cps.size();

    // A set of program counters per position, each counter at most once (Thompson's construction):
    // the time is bounded by text length times program size, whatever the pattern.
    std::vector<std::size_t> mark(code.size(), 0);
    std::vector<int> current, next, stack;
    // Follows jumps, splits and anchors from start and puts the consuming instructions it reaches
    // into list. Returns true as soon as Match is reached. Anchors are decided here because they
    // depend on the position and consume nothing.
    auto add = [&](std::vector<int>& list, int start, std::size_t pos) {
        // Each position has its own mark value, starting at 1 because 0 means not visited. The
        // marks therefore need no clearing between positions.
        const std::size_t gen = pos + 1;
        stack.clear();
        stack.push_back(start);
        while (!stack.empty()) {
            const int pc = stack.back();
            stack.pop_back();
            auto& seen = mark[static_cast<std::size_t>(pc)];
            if (seen == gen) continue;
            seen = gen;
            const Program::Inst& in = code[static_cast<std::size_t>(pc)];
            switch (in.op) {
                case Program::Inst::Match: return true;
                case Program::Inst::Jmp: stack.push_back(in.x); break;
                case Program::Inst::Split:
                    // The order of the two branches does not matter, since only the existence of a
                    // match is reported.
                    stack.push_back(in.y);
                    stack.push_back(in.x);
                    break;
                case Program::Inst::Begin:
                    if (pos == 0) stack.push_back(pc + 1);
                    break;
                case Program::Inst::End:
                    if (pos == n) stack.push_back(pc + 1);
                    break;
                default: list.push_back(pc); break;
            }
        }
        return false;
    };
    auto sameLetter = [&](std::uint32_t c, std::uint32_t p) {
        if (c == p) return true;
        return flags_.ignoreCase && (toLower(c) == toLower(p) || toUpper(c) == toUpper(p));
    };
    auto inClass = [&](const CharClass& cls, std::uint32_t c) {
        auto has = [&](std::uint32_t v) {
            for (const auto& [lo, hi] : cls.ranges)
                if (v >= lo && v <= hi) return true;
            return false;
        };
        // Case is folded before the negation is applied, so "[^a]" with ignoreCase refuses "A" as
        // well.
        bool in = has(c) || (flags_.ignoreCase && (has(toLower(c)) || has(toUpper(c))));
        return in != cls.negated;
    };

    const Program& prog = *program_;
    // The pattern accepts the empty text, so it is found in any text, even an empty one.
    if (prog.startIndexed && prog.startMatches) return true;
    // Adds the instructions that can begin a match with letter c. One may enter the list twice,
    // through both case indexes or because it was already alive; that costs a second test, and the
    // marks in add keep it from being added twice to the next list.
    auto startAt = [&](std::uint32_t c, std::vector<int>& list) {
        auto take = [&](const std::unordered_map<std::uint32_t, std::vector<int>>& index, std::uint32_t key) {
            if (const auto it = index.find(key); it != index.end()) list.insert(list.end(), it->second.begin(), it->second.end());
        };
        if (flags_.ignoreCase) {
            take(prog.startByLower, toLower(c));
            take(prog.startByUpper, toUpper(c));
        } else {
            take(prog.startByLower, c);
        }
        list.insert(list.end(), prog.startOther.begin(), prog.startOther.end());
    };

    for (std::size_t pos = 0;; ++pos) {
        // A match may start at every position.
        if (!prog.startIndexed && add(current, 0, pos)) return true;
        // Comes after the start has been tried at this position, so that "$" can still match
        // behind the last character.
        if (pos == n) return false;
        const std::uint32_t c = cps[pos];
        if (prog.startIndexed) startAt(c, current);
        // After the swap below, this list still holds the instructions of the previous position.
        next.clear();
        for (int pc : current) {
            const Program::Inst& in = code[static_cast<std::size_t>(pc)];
            bool step = false;
            switch (in.op) {
                case Program::Inst::Char: step = sameLetter(c, in.cp); break;
                case Program::Inst::Any: step = true; break;
                case Program::Inst::AnyButBreak: step = !isLineBreak(c); break;
                case Program::Inst::Class:
                    step = inClass(program_->classes[static_cast<std::size_t>(in.x)], c);
                    break;
                default: break;
            }
            // The step consumed c, so the following instruction is entered at pos + 1, where an
            // end anchor may now hold.
            if (step && add(next, pc + 1, pos + 1)) return true;
        }
        std::swap(current, next);
    }
}

// Simple one-to-one mapping for Latin, Greek, Cyrillic and full-width letters; everything else
// comes back unchanged. sameLetter and indexStart both rely on it, so the start lookup and the
// later comparisons agree.
std::uint32_t WordPattern::toLower(std::uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x178) return 0xFF;
        // In this block capitals are mostly even with the small letter next to them, but in these
        // two stretches they are odd: 0x141 becomes 0x142.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
        // These have no neighbour as a partner, so the even and odd rule below must not touch
        // them.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c % 2 == 0) ? c + 1 : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}

// Reverses toLower for the paired letters. U+03C2 is an extra case that shares its capital with
// U+03C3.
std::uint32_t WordPattern::toUpper(std::uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Must come before the Greek range, where subtracting 32 would give 0x3A2, a code point
    // without a letter.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3C9) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
    return c;
}
