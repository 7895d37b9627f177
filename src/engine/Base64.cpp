/*
 * Converts between raw bytes and padded Base64 text through OpenSSL's block functions, which do
 * the arithmetic while the code here sizes the buffers, rejects misshapen text before decoding and
 * cuts off surplus bytes afterwards.
 */
#include "engine/Base64.h"

#include <openssl/evp.h>

namespace engine {

namespace {

bool isAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Each started group of 3 bytes becomes 4 characters: 4 bytes need 4 * ((4 + 2) / 3) = 8, and
    // the extra 1 is dropped again by the resize.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock writes a NUL
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.empty()) return std::string();
    if (text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock trims outer white space and accepts "=" in odd places; check the shape here.
    size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') {
        if (padding == 0) return std::nullopt;  // "x=x" style
        ++padding;
    }
    // An "=" before the counted padding fails here, as in "a===", where padding stops at 2.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!isAlphabet(text[i])) return std::nullopt;
    }
    std::string out(3 * (text.size() / 4), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
    // "TQ==" decodes to 3 bytes with padding 2, leaving the single byte "M".
    out.resize(out.size() - padding);  // EVP counts padding as zero bytes
    return out;
}

}  // namespace engine
