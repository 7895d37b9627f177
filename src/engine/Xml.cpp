/*
 * Turns XML text into a pugixml tree and back. Parsing first steps over the prolog, then loads the
 * rest, and ends either with ok_ set or with a message in error_. Until ok_ is set, root() gives
 * an empty node, so readers can walk a failed document and simply find nothing.
 */
#include "engine/Xml.h"

#include <sstream>

namespace engine {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// pugixml refuses "<?" followed by a blank, which some of our files open with; the prolog is
// skipped here (declarations and other processing instructions carry nothing we read).
size_t skipProlog(std::string_view text) {
    // pos moves only past complete items, so blanks before the root stay in the body. For
    // "<?xml?>", a line break and "<a/>", the end is found at 5, pos becomes 7, and the next round
    // meets "<a/>" and returns 7.
    size_t pos = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    for (;;) {
        size_t p = pos;
        while (p < text.size() && isSpace(text[p])) ++p;
        std::string_view rest = text.substr(p);
        if (rest.substr(0, 2) == "<?") {
            // The search starts behind the opening "<?", so that its own question mark cannot
            // count as part of the end.
            const size_t end = rest.find("?>", 2);
            if (end == std::string_view::npos) return pos;  // let the parser report it
            pos = p + end + 2;
        } else if (rest.substr(0, 4) == "<!--") {
            const size_t end = rest.find("-->", 4);
            if (end == std::string_view::npos) return pos;
            pos = p + end + 3;
        } else {
            return pos;
        }
    }
}

constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                   pugi::parse_wconv_attribute | pugi::parse_trim_pcdata;

}  // namespace

// The tree sits on the heap, so nodes taken from root() stay valid when the XmlDocument is moved.
XmlDocument::XmlDocument() : doc_(std::make_unique<pugi::xml_document>()) {}

XmlDocument XmlDocument::parse(std::string_view text) {
    XmlDocument result;
    const std::string_view body = text.substr(skipProlog(text));
    const pugi::xml_parse_result r =
        result.doc_->load_buffer(body.data(), body.size(), kParseOptions, pugi::encoding_utf8);
    if (!r) {
        result.error_ = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return result;
    }
    if (!result.doc_->document_element()) {
        result.error_ = "no root element";
        return result;
    }
    result.ok_ = true;
    return result;
}

pugi::xml_node XmlDocument::root() const { return ok_ ? doc_->document_element() : pugi::xml_node(); }

std::string xmlChildText(const pugi::xml_node& node, const char* name) {
    // pugixml answers a missing child with an empty node and that node's value with "", so no null
    // reaches the string.
    return node.child(name).child_value();
}

std::string xmlToString(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

}  // namespace engine
