#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string base64Encode(std::string_view bytes);

// Strict decoding: anything but complete, padded groups of the standard alphabet
// (white space, the URL-safe alphabet, a missing or misplaced "=") gives nothing.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace engine
