/*
 * Takes raw parameter text apart and puts signed or plain bodies together. A signature covers the
 * pairs as they are sent, so an outgoing body is encoded first and signed afterwards.
 */
#include "testserver/Envelope.h"

#include "engine/Base64.h"
#include "engine/Md5.h"

#include <algorithm>
#include <set>

namespace testserver {

namespace {

Params sortedByName(Params params) {
    // Stable, so pairs that share a name keep their order and the signed text stays reproducible.
    std::stable_sort(params.begin(), params.end(),
                     [](const Param& a, const Param& b) { return a.first < b.first; });
    return params;
}

std::string join(const Params& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        if (!out.empty()) out += '&';
        out += name;
        out += '=';
        out += value;
    }
    return out;
}

}  // namespace

Params splitParams(std::string_view raw) {
    Params out;
    size_t start = 0;
    // For "a=1&b" the pieces start at 0 and 4 and give ("a", "1") and ("b", ""). The bound is
    // inclusive, so a closing "&" leads to one last empty piece, which adds nothing.
    while (start <= raw.size()) {
        size_t end = raw.find('&', start);
        if (end == std::string_view::npos) end = raw.size();
        const std::string_view piece = raw.substr(start, end - start);
        if (!piece.empty()) {
            const size_t eq = piece.find('=');
            if (eq == std::string_view::npos)
                out.emplace_back(std::string(piece), std::string());
            else
                out.emplace_back(std::string(piece.substr(0, eq)), std::string(piece.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

std::optional<std::string> repeatedName(const Params& params) {
    std::set<std::string_view> seen;
    // Reports the name whose second occurrence comes first: a, b, b, a gives b.
    for (const auto& [name, value] : params)
        if (!seen.insert(name).second) return name;
    return std::nullopt;
}

std::string signedText(const Params& sent) {
    Params unsignedPart;
    for (const Param& p : sent)
        if (p.first != "sig") unsignedPart.push_back(p);
    return join(sortedByName(std::move(unsignedPart)));
}

std::string requestSignature(const Params& sent, std::string_view key) {
    return engine::md5Hex(engine::md5Hex(key) + signedText(sent));
}

std::string signedBody(const Params& plain, std::string_view key) {
    Params encoded;
    for (const auto& [name, value] : plain)
        if (name != "sig") encoded.emplace_back(name, engine::base64Encode(value));
    // The signature is computed before `sig` joins the list; the sort then puts it in its place by
    // name, for instance between `action` and `type`.
    encoded.emplace_back("sig", requestSignature(encoded, key));
    return join(sortedByName(std::move(encoded)));
}

std::string plainBody(const Params& plain) { return join(sortedByName(plain)); }

}  // namespace testserver
