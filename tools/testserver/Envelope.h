#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testserver {

// One name and value of a query string or form body, in the order they arrived.
using Param = std::pair<std::string, std::string>;
using Params = std::vector<Param>;

// Splits a raw query or form body on "&" and then on the first "=" of each piece. Nothing is
// percent-decoded: the game's bodies carry Base64 text whose "+", "/" and "=" travel as they are.
// Empty pieces are skipped; a piece without "=" is a name with an empty value.
Params splitParams(std::string_view raw);

// The name that occurs more than once, if any (the game never repeats a name).
std::optional<std::string> repeatedName(const Params& params);

// The text the game signs: every pair but `sig`, names in byte order, "name=value" joined by "&".
// The values are taken as they were sent (still encoded).
std::string signedText(const Params& sent);

// The signature of a request: MD5 hex of (MD5 hex of the key) followed by the signed text.
std::string requestSignature(const Params& sent, std::string_view key);

// Encodes every value but `sig` in Base64, adds the signature and forms the body with the pairs
// in byte order, `sig` among them. What the game's request layer sends; for tests and tools.
std::string signedBody(const Params& plain, std::string_view key);

// The body of an unsigned request: the pairs in byte order, values as they are.
std::string plainBody(const Params& plain);

}  // namespace testserver
