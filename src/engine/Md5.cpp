/*
 * Hashes bytes through OpenSSL and spells the digest in hex, giving an empty string if a step
 * fails.
 */
#include "engine/Md5.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {

std::string md5Hex(std::string_view bytes) {
    // The deleter frees the context on each way out, the early return included.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
        return {};  // only on allocation failure inside OpenSSL
    }
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x3a becomes "3a", and MD5's 16 bytes give 32 digits.
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0f]);
    }
    return out;
}

}  // namespace engine
