/*
 * Holds the MD5 and Base64 helpers to published test vectors and to edge cases such as embedded
 * zero bytes, binary data and malformed text. Decoding reports failure as nullopt, which keeps it
 * apart from the valid empty result.
 */
#include "engine/Base64.h"
#include "engine/Md5.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Md5, Rfc1321Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(md5Hex(in), out) << in;
}

TEST(Md5, HashesBytesNotCString) {
    // The explicit length 3 carries the zero byte and the b into the string; built from the bare
    // literal, it would end after the a.
    EXPECT_EQ(md5Hex(std::string("a\0b", 3)), md5Hex(std::string("a\0b", 3)));
    EXPECT_NE(md5Hex(std::string("a\0b", 3)), md5Hex("a"));
    // Six bytes of UTF-8 go in, and the 16 bytes of the digest are 32 hex digits whatever the
    // input.
    EXPECT_EQ(md5Hex("中文").size(), 32u);
}

TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(plain), encoded) << plain;
        EXPECT_EQ(base64Decode(encoded), std::optional<std::string>(plain)) << encoded;
    }
}

TEST(Base64, RoundTripsBinaryAndUtf8) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    for (const std::string& s : {all, std::string("名字+/="), std::string("null"), std::string(1000, '\xff')}) {
        const std::string enc = base64Encode(s);
        // The 1000-byte string is long enough to show up an encoder that wraps its lines.
        EXPECT_EQ(enc.find('\n'), std::string::npos);
        EXPECT_EQ(base64Decode(enc), std::optional<std::string>(s));
    }
    // The bits regroup as 111110 111111 111100, that is 62, 63 and 60, giving "+", "/" and "8",
    // with one "=" to fill the four.
    EXPECT_EQ(base64Encode("\xfb\xff"), "+/8=");  // standard alphabet, not URL-safe
}

TEST(Base64, RefusesMalformedInput) {
    const char* bad[] = {
        "Zg",        // unpadded
        "Zg=",       // short padding
        "Z===",      // too much padding
        "Zg==Zg==",  // padding in the middle
        "Zm9v\n",    // white space
        " Zm9v",
        "Zm 9",
        "-_8=",      // URL-safe alphabet
        "Zm9v!A==",
        "Z=g=",
        "====",
    };
    for (const char* s : bad) EXPECT_EQ(base64Decode(s), std::nullopt) << s;
}
