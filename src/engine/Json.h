#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Objects keep their members in the order they arrived (or were inserted).
using Json = nlohmann::ordered_json;

// Parses without throwing; on failure gives nothing and, when asked, the parser's message.
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr);

// Compact text of a value (members in insertion order, UTF-8 kept as is).
std::string toJsonText(const Json& value);

// Shortest decimal text that reads back as the same double; whole numbers carry no decimal point
// (25, not 25.0), very large or small ones use an exponent like 1e+21 or 1e-7.
std::string numberText(double value);

// ---- Tolerant reads of outside data. None of these throws. A number may arrive as text and
// text as a number; a missing member, a null and a value of the wrong kind read as the default.

// The member `key` of `obj`, or a shared null (which asText reads as "undefined") when `obj`
// is no object or lacks it.
const Json& jget(const Json& obj, std::string_view key);
// `obj` is an object holding `key` (a null member counts as present).
bool jhas(const Json& obj, std::string_view key);
// The member is present and not null.
bool jset(const Json& obj, std::string_view key);

// Whole numbers truncate toward zero ("12.9" and 12.9 read as 12); true reads as 1.
std::int64_t asInt(const Json& v, std::int64_t def = 0);
double asNum(const Json& v, double def = 0);
// Text as is; a number as numberText; a boolean as "true"/"false"; anything else gives `def`.
std::string asStr(const Json& v, std::string_view def = {});
// true, a non-zero number, or the texts "true" / a non-zero number.
bool asBool(const Json& v, bool def = false);
// The text conversion whose markers readers test for: "undefined" for an absent value (pass
// jget's result for a missing member), "null" for null, a list's items joined by ",",
// an object as its JSON text, everything else as asStr.
std::string asText(const Json& v);

inline std::int64_t jint(const Json& obj, std::string_view key, std::int64_t def = 0) {
    return asInt(jget(obj, key), def);
}
// The same held to 32 bits: a value beyond them is the nearest 32-bit value.
inline int jint32(const Json& obj, std::string_view key, int def = 0) {
    const std::int64_t v = jint(obj, key, def);
    return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}
inline double jnum(const Json& obj, std::string_view key, double def = 0) { return asNum(jget(obj, key), def); }
inline std::string jstr(const Json& obj, std::string_view key, std::string_view def = {}) {
    return asStr(jget(obj, key), def);
}
inline bool jbool(const Json& obj, std::string_view key, bool def = false) { return asBool(jget(obj, key), def); }
// "undefined" when the member is missing, else asText of it.
std::string jtext(const Json& obj, std::string_view key);

// The member as something to iterate: a list, or an object (iterating gives its values in order);
// anything else gives a shared empty list, so `for (const Json& row : jlist(a, "item"))` is always safe.
const Json& jlist(const Json& obj, std::string_view key);
// Same for a value in hand.
const Json& asList(const Json& v);
// Item `index` of a list, or a shared null.
const Json& jat(const Json& list, std::size_t index);

}  // namespace engine
