#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/Xml.h"

// Rows of a data table as objects keyed by column name, so that a reader handles the embedded XML
// form (one element per row, one child element per column) and the server's JSON form alike.
struct TableRows {
    TableRows() = delete;

    // Every child element of the root, in file order, whatever its name: {column: text}.
    static engine::Json fromXml(const pugi::xml_node& root);
    // An embedded table by its DataAssets name; an empty list when it is missing or unreadable.
    static engine::Json fromFile(std::string_view file);

    // The rows of a server answer: `rows` is a list of row objects, or an object whose members other
    // than `ret` are the row objects. Sets `readable` false (when given) when an entry is not an
    // object; such entries are left out.
    static engine::Json fromAnswer(const engine::Json& rows, bool* readable = nullptr);

    // A grid text split into its rows. Rows end at CR LF; the XML reader turns every line break of an
    // embedded file into a bare LF, so a bare LF ends a row as well. Empty text gives no rows.
    static std::vector<std::string> gridRows(std::string_view text);

    // Whole-number column: 32-bit, truncated toward zero; 0 when missing or not a number.
    static int integer(const engine::Json& row, std::string_view column);
    static double real(const engine::Json& row, std::string_view column);
    static std::string text(const engine::Json& row, std::string_view column);
    // Flag column: true when the value is 1.
    static bool flag(const engine::Json& row, std::string_view column);

    // Whole-number cell of an embedded XML row (its child element `column`), read where the row is
    // walked in place: a fraction is cut and a missing or odd cell reads 0.
    static int xmlInteger(const pugi::xml_node& row, const char* column);
};
