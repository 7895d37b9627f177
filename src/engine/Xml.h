#pragma once
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A parsed XML document, read with the settings every table reader relies on:
// white-space-only text is dropped, text is trimmed at both ends, comments and
// processing instructions are skipped (also a declaration written "<? xml"),
// and a UTF-8 byte-order mark is ignored.
class XmlDocument {
public:
    XmlDocument();

    static XmlDocument parse(std::string_view text);

    bool ok() const { return ok_; }
    // The parser's message when parsing failed, else empty.
    const std::string& error() const { return error_; }
    // The root element (an empty node when parsing failed or the document has none).
    pugi::xml_node root() const;
    pugi::xml_document& document() { return *doc_; }

private:
    std::unique_ptr<pugi::xml_document> doc_;
    bool ok_ = false;
    std::string error_;
};

// Text content of the named child of `node`, trimmed by the reader settings; empty when absent.
std::string xmlChildText(const pugi::xml_node& node, const char* name);

// Serialises an element (and its subtree) without declaration, one element a line, indented by two spaces.
std::string xmlToString(const pugi::xml_node& node);

}  // namespace engine
