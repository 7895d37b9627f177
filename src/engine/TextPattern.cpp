#include "engine/TextPattern.h"

#include <re2/re2.h>

namespace engine {

TextPattern::TextPattern() = default;

TextPattern::TextPattern(std::string_view pattern) {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingUTF8);
    options.set_case_sensitive(false);
    options.set_dot_nl(true);
    // Only whether it matches is asked: no groups to keep, and errors go to our caller, not to stderr.
    options.set_never_capture(true);
    options.set_log_errors(false);
    auto re = std::make_unique<RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
    if (re->ok()) {
        re_ = std::move(re);
    } else {
        error_ = re->error().empty() ? std::string("does not compile") : re->error();
    }
}

TextPattern::~TextPattern() = default;
TextPattern::TextPattern(TextPattern&&) noexcept = default;
TextPattern& TextPattern::operator=(TextPattern&&) noexcept = default;

bool TextPattern::search(std::string_view text) const {
    return re_ && RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re_);
}

}  // namespace engine
