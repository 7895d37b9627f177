#include "utils/DebugManager.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "data/MainData.h"
#include "engine/Json.h"
#include "engine/Stage.h"
#include "engine/TextLayout.h"

namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isSecretName(std::string_view name) {
    const std::string n = lower(name);
    static const char* const exact[] = {"token", "sig", "pwd", "key", "password", "md5_key"};
    for (const char* e : exact)
        if (n == e) return true;
    static const char* const endings[] = {"pwd", "password", "_token", "_key", "_sig"};
    for (const char* e : endings)
        if (n.ends_with(e)) return true;
    return false;
}

// Index just past a quoted text starting at `open` (backslash escapes honoured), or the end.
size_t pastQuoted(std::string_view s, size_t open) {
    const char q = s[open];
    for (size_t k = open + 1; k < s.size(); ++k) {
        if (s[k] == '\\') {
            ++k;
        } else if (s[k] == q) {
            return k + 1;
        }
    }
    return s.size();
}

void replaceAll(std::string& s, const std::string& what) {
    // Short values would hit ordinary words; real keys and tokens are longer.
    if (what.size() < 6) return;
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + 3)) s.replace(pos, what.size(), "***");
}

bool isPaneSpace(std::string_view s, size_t i, size_t& len) {
    if (s[i] == ' ' || s[i] == '\t') {
        len = 1;
        return true;
    }
    if (s.substr(i, 3) == "\xE3\x80\x80") {  // ideographic space
        len = 3;
        return true;
    }
    return false;
}

}  // namespace

DebugManager::DebugManager() : clock_(std::make_shared<engine::RealClock>()) {}

DebugManager& DebugManager::console() {
    static DebugManager instance;
    return instance;
}

void DebugManager::setStage(const std::shared_ptr<engine::Stage>& stage) {
    DebugManager& c = console();
    c.stage_ = stage;
    c.build();
}

bool DebugManager::build() {
    if (!Config::DEBUG) return false;
    if (built_) return true;
    if (stage_.expired()) return false;
    built_ = true;
    visible_ = Config::dubugMsg;
    return true;
}

void DebugManager::setDebugMsgVisible(bool visible) {
    if (built_) visible_ = visible;
}

void DebugManager::toggle() {
    if (Config::DEBUG && built_) visible_ = !visible_;
}

void DebugManager::setClock(std::shared_ptr<engine::Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_shared<engine::RealClock>();
}

void DebugManager::clear() {
    paragraphs_.clear();
    lines_ = 0;
    built_ = false;
    visible_ = false;
    stage_.reset();
    clock_ = std::make_shared<engine::RealClock>();
}

std::string DebugManager::text() const {
    std::string out;
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        if (i) out += '\n';
        out += paragraphs_[i].text;
    }
    return out;
}

void DebugManager::write(std::string_view raw) {
    if (!Config::DEBUG) return;
    build();
    std::string t = redact(raw);
    // One kind of line end, as the pane shows them.
    t = [&] {
        std::string out;
        out.reserve(t.size());
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == '\r') {
                out += '\n';
                if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
            } else {
                out += t[i];
            }
        }
        return out;
    }();
    if (t.empty()) return;
    auto addParagraph = [this] {
        paragraphs_.push_back({std::string(), {0}});
        ++lines_;
    };
    if (paragraphs_.empty()) addParagraph();
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t nl = t.find('\n', start);
        const std::string_view piece =
            std::string_view(t).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!first) addParagraph();
        if (!piece.empty()) {
            Paragraph& p = paragraphs_.back();
            lines_ -= static_cast<int>(p.lineStarts.size());
            p.text += piece;
            layout(p);
            lines_ += static_cast<int>(p.lineStarts.size());
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    trimToLimit();
}

void DebugManager::writeln(std::string_view text, bool /*force*/) {
    if (!Config::DEBUG) return;
    if (empty()) {
        write(text);
    } else {
        std::string t = "\n";
        t += text;
        write(t);
    }
}

void DebugManager::layout(Paragraph& p) const {
    p.lineStarts.assign(1, 0);
    if (p.text.empty()) return;
    std::string marked;
    marked.reserve(p.text.size());
    for (char c : p.text) {
        if (c == '&')
            marked += "&amp;";
        else if (c == '<')
            marked += "&lt;";
        else
            marked += c;
    }
    engine::TextFormat f;
    f.fontName = "Verdana";
    f.size = kFontSize;
    f.hAlign = engine::HAlign::Left;
    f.vAlign = engine::VAlign::Top;
    const auto lines = engine::TextLayout::make(marked, f, kPaneWidth - kLeftMargin, 1e9f).lineTexts();
    // Where each displayed line starts: the blanks at a soft break end the line before.
    size_t pos = lines.empty() ? 0 : lines[0].size();
    for (size_t i = 1; i < lines.size(); ++i) {
        size_t at = pos, len = 0;
        while (at < p.text.size() && isPaneSpace(p.text, at, len)) at += len;
        const size_t found = lines[i].empty() ? at : p.text.find(lines[i], at);
        if (found != std::string::npos) at = found;
        at = std::min(at, p.text.size());
        p.lineStarts.push_back(at);
        pos = std::min(at + lines[i].size(), p.text.size());
    }
}

void DebugManager::trimToLimit() {
    while (lines_ > MAXLINES && !paragraphs_.empty()) {
        const size_t excess = static_cast<size_t>(lines_ - MAXLINES);
        Paragraph& p = paragraphs_.front();
        if (p.lineStarts.size() <= excess && paragraphs_.size() > 1) {
            // The whole paragraph goes, with the line end after it.
            lines_ -= static_cast<int>(p.lineStarts.size());
            paragraphs_.pop_front();
            continue;
        }
        // The first lines of this paragraph go; the rest wraps as before.
        const size_t cut = std::min(excess, p.lineStarts.size() - 1);
        if (cut == 0) break;
        const size_t bytes = p.lineStarts[cut];
        p.text.erase(0, bytes);
        p.lineStarts.erase(p.lineStarts.begin(), p.lineStarts.begin() + static_cast<long>(cut));
        for (auto& s : p.lineStarts) s -= bytes;
        lines_ -= static_cast<int>(cut);
    }
}

std::string DebugManager::numberText(double v) { return engine::numberText(v); }

std::string DebugManager::callTrace(std::string_view name, const std::string& args) const {
    const std::time_t secs = static_cast<std::time_t>(clock_->epochMs() / 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char date[40];
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", &tm);
    std::string out = "\n";
    out += date;
    out += " Client try to call:  \n";
    out += name;
    out += "?";
    out += args;
    return out;
}

std::string DebugManager::redact(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        if (!isNameChar(in[i]) || (i > 0 && isNameChar(in[i - 1]))) {
            out += in[i++];
            continue;
        }
        size_t j = i;
        while (j < n && isNameChar(in[j])) ++j;
        const std::string_view name = in.substr(i, j - i);
        out += name;
        i = j;
        if (!isSecretName(name)) continue;
        const bool quotedName = j > name.size() && in[j - name.size() - 1] == '"' && j < n && in[j] == '"';
        if (quotedName) {
            // JSON member: "name" : value
            size_t k = j + 1;
            while (k < n && (in[k] == ' ' || in[k] == '\t')) ++k;
            if (k >= n || in[k] != ':') continue;
            out.append(in.substr(j, k + 1 - j));
            ++k;
            while (k < n && (in[k] == ' ' || in[k] == '\t')) out += in[k++];
            if (k < n && in[k] == '"') {
                out += "\"***\"";
                k = pastQuoted(in, k);
            } else {
                size_t e = k;
                while (e < n && in[e] != ',' && in[e] != '}' && in[e] != ']' && in[e] != '\n' && in[e] != ' ') ++e;
                if (e > k) out += "***";
                k = e;
            }
            i = k;
        } else if (j < n && in[j] == '=') {
            // Query pair (name=value&...) or attribute (name="value").
            out += '=';
            size_t k = j + 1;
            if (k < n && (in[k] == '"' || in[k] == '\'')) {
                out += in[k];
                out += "***";
                out += in[k];
                k = pastQuoted(in, k);
            } else {
                size_t e = k;
                while (e < n && in[e] != '&' && in[e] != '"' && in[e] != '\'' && !std::isspace(static_cast<unsigned char>(in[e]))) ++e;
                if (e > k) out += "***";
                k = e;
            }
            i = k;
        }
    }
    for (const std::string* secret : {&Config::md5_key, &MainData::md5_key, &Config::Token}) replaceAll(out, *secret);
    return out;
}
