/*
 * Turns data tables from XML or JSON into lists of row objects and reads single cells out of them.
 * fromFile loads a document through DataAssets and passes its root to fromXml, while fromAnswer
 * copies the rows out of an already parsed answer. The cell readers then work on either result
 * through the engine's JSON helpers. gridRows is separate and only cuts plain text into lines. No
 * state is kept between calls.
 */
#include "utils/TableRows.h"

#include <cmath>
#include <cstdint>

#include "manager/DataAssets.h"

engine::Json TableRows::fromXml(const pugi::xml_node& root) {
    engine::Json rows = engine::Json::array();
    for (const pugi::xml_node& record : root.children()) {
        // Comments and loose text between elements are nodes too, and would otherwise become rows.
        if (record.type() != pugi::node_element) continue;
        engine::Json row = engine::Json::object();
        for (const pugi::xml_node& column : record.children()) {
            if (column.type() != pugi::node_element) continue;
            // Cells are stored as text, even numbers. A column name repeated within one row keeps
            // its last value.
            row[column.name()] = column.child_value();
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

engine::Json TableRows::fromFile(std::string_view file) {
    const engine::XmlDocument doc = DataAssets::xml(file);
    if (!doc.ok()) return engine::Json::array();
    return fromXml(doc.root());
}

engine::Json TableRows::fromAnswer(const engine::Json& rows, bool* readable) {
    engine::Json out = engine::Json::array();
    bool ok = true;
    if (rows.is_array()) {
        for (const engine::Json& row : rows) {
            if (row.is_object()) out.push_back(row);
            else ok = false;
        }
    } else if (rows.is_object()) {
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            // Skipped before the type check, so a plain `ret` value does not make the answer
            // unreadable.
            if (it.key() == "ret") continue;
            if (it->is_object()) out.push_back(*it);
            else ok = false;
        }
    } else {
        ok = false;
    }
    if (readable) *readable = ok;
    return out;
}

std::vector<std::string> TableRows::gridRows(std::string_view text) {
    std::vector<std::string> rows;
    // Without this, the loop below would return one empty row for an empty text.
    if (text.empty()) return rows;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(start, end - start);
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        rows.emplace_back(row);
        // A text that ends in a line feed goes round once more with start equal to the size: "a\n"
        // gives "a" and "".
        if (end == text.size()) break;
        start = end + 1;
    }
    return rows;
}

int TableRows::integer(const engine::Json& row, std::string_view column) {
    // Stored like a 32-bit script integer: whole part, wrapped to 32 bits.
    return static_cast<int>(static_cast<std::uint32_t>(engine::jint(row, column)));
}

double TableRows::real(const engine::Json& row, std::string_view column) { return engine::jnum(row, column); }

std::string TableRows::text(const engine::Json& row, std::string_view column) { return engine::jstr(row, column); }

bool TableRows::flag(const engine::Json& row, std::string_view column) { return integer(row, column) == 1; }

int TableRows::xmlInteger(const pugi::xml_node& row, const char* column) {
    return static_cast<int>(engine::asInt(engine::Json(engine::xmlChildText(row, column))));
}
