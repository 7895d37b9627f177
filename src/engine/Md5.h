#pragma once
#include <string>
#include <string_view>

namespace engine {

// MD5 of the bytes, as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view bytes);

}  // namespace engine
