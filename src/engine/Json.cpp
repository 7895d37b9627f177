/*
 * Parses and prints JSON and reads loosely typed values without throwing on a wrong kind. Lookups
 * return references, either into the caller's value or to a shared static, so nothing is copied
 * and the caller's value must outlive the result. The conversions switch on the stored kind and
 * send text through one strict number parser. A missing member is told from a stored null by the
 * address of one shared null object, which works only while that reference is passed on uncopied.
 */
#include "engine/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

const Json& sharedEmptyList() {
    static const Json value = Json::array();
    return value;
}

// A marker that stands for "no such member" so asText can tell it from a stored null.
struct Undefined {
    // Its address is the marker, not its content: a copy of this value is a plain null, and asText
    // reads it as "null".
    static const Json& value() {
        static const Json v;
        return v;
    }
};

// The result is a view into the argument's characters; text of nothing but blanks gives an empty
// view.
std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    // from_chars takes a leading minus but no plus, so "+5" needs this to read as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12px" gives nothing. "inf" and "nan" get through
    // from_chars and are stopped by the isfinite test.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::int64_t truncateToInt(double d, std::int64_t def) {
    if (!std::isfinite(d)) return def;
    d = std::trunc(d);
    // Converting a double outside the 64-bit range is undefined, so the cut is made a little below
    // 2^63 (about 9.223e18); 9.21e18 already gives the maximum.
    if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string* error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string toJsonText(const Json& value) {
    // An indent of -1 keeps the text on one line. The replace handler turns invalid UTF-8 into the
    // replacement character, where the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string numberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Without this, to_chars would print negative zero as "-0".
    if (value == 0) return "0";  // also -0
    char buf[64];
    const double mag = std::fabs(value);
    // 0.000001 and 1e20 still print as plain digits, while 1e-7 and 1e21 take the exponent form
    // below. The limits also keep the fixed form far shorter than buf.
    if (mag >= 1e-6 && mag < 1e21) {
        // Plain digits in this range, like a script runtime prints numbers.
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        return std::string(buf, r.ptr);
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    // "1e-07" -> "1e-7", and a plus sign on positive exponents: "1e+21".
    const size_t e = s.find('e');
    if (e != std::string::npos) {
        std::string mantissa = s.substr(0, e);
        // to_chars writes a sign after the e in either direction, so this index is a sign:
        // "2.5e+21" splits into "2.5", '+' and "21".
        char sign = s[e + 1];
        std::string digits = s.substr(e + 2);
        while (digits.size() > 1 && digits.front() == '0') digits.erase(digits.begin());
        s = mantissa + "e" + (sign == '-' ? "-" : "+") + digits;
    }
    return s;
}

// The reference points into obj or to the shared null, so don't keep the result of a lookup in a
// temporary.
const Json& jget(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return Undefined::value();
    const auto it = obj.find(key);
    return it == obj.end() ? Undefined::value() : *it;
}

bool jhas(const Json& obj, std::string_view key) { return obj.is_object() && obj.find(key) != obj.end(); }

bool jset(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return false;
    const auto it = obj.find(key);
    return it != obj.end() && !it->is_null();
}

std::int64_t asInt(const Json& v, std::int64_t def) {
    switch (v.type()) {
        case Json::value_t::number_integer: return v.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            const auto u = v.get<std::uint64_t>();
            // Values above the signed maximum are held at it; a plain cast would turn them
            // negative.
            return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(u);
        }
        case Json::value_t::number_float: return truncateToInt(v.get<double>(), def);
        case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
        case Json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            // Whole digits first so large ids keep every digit.
            std::string_view t = trim(s);
            std::int64_t i = 0;
            // A double would lose the last digit of 9007199254740993, which this keeps. "12.9"
            // stops at the dot, so it goes on to parseNumber and is cut to 12. Twenty nines
            // overflow here, parse as a double and end at the 64-bit maximum.
            const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
            if (ec == std::errc() && ptr == t.data() + t.size() && !t.empty()) return i;
            const auto d = parseNumber(s);
            return d ? truncateToInt(*d, def) : def;
        }
        default: return def;
    }
}

double asNum(const Json& v, double def) {
    switch (v.type()) {
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        // Whole numbers beyond 2^53 are rounded to the nearest double here; asInt keeps them
        // exact.
        case Json::value_t::number_float: return v.get<double>();
        case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
        case Json::value_t::string: {
            const auto d = parseNumber(v.get_ref<const std::string&>());
            return d ? *d : def;
        }
        default: return def;
    }
}

std::string asStr(const Json& v, std::string_view def) {
    switch (v.type()) {
        case Json::value_t::string: return v.get<std::string>();
        case Json::value_t::number_integer: return std::to_string(v.get<std::int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
        case Json::value_t::number_float: return numberText(v.get<double>());
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        default: return std::string(def);
    }
}

bool asBool(const Json& v, bool def) {
    switch (v.type()) {
        case Json::value_t::boolean: return v.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return v.get<double>() != 0;
        case Json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            // The words are matched in lower case only: " true " counts, while "True" is tried as
            // a number, fails and gives the default. "0" and "0.0" read as false.
            if (trim(s) == "true") return true;
            if (trim(s) == "false") return false;
            const auto d = parseNumber(s);
            return d ? *d != 0 : def;
        }
        default: return def;
    }
}

std::string asText(const Json& v) {
    // Compares addresses and must come before the switch, where the marker would look like any
    // other null.
    if (&v == &Undefined::value()) return "undefined";
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::array: {
            std::string out;
            bool first = true;
            for (const Json& item : v) {
                if (!first) out += ',';
                first = false;
                // Nested lists flatten through the recursion: [1,null,[2,3]] becomes "1,,2,3", the
                // null leaving its comma behind.
                if (!item.is_null()) out += asText(item);  // a null item joins as nothing
            }
            return out;
        }
        case Json::value_t::object: return toJsonText(v);
        case Json::value_t::discarded: return "undefined";
        default: return asStr(v);
    }
}

std::string jtext(const Json& obj, std::string_view key) { return asText(jget(obj, key)); }

const Json& jlist(const Json& obj, std::string_view key) { return asList(jget(obj, key)); }

// Hands back v itself when it can be iterated, so the result lives only as long as v does.
const Json& asList(const Json& v) { return v.is_array() || v.is_object() ? v : sharedEmptyList(); }

const Json& jat(const Json& list, std::size_t index) {
    // The kind is tested first because size() of an object counts its members, which would let a
    // bad index through to the list access.
    if (!list.is_array() || index >= list.size()) return Undefined::value();
    return list[index];
}

}  // namespace engine
