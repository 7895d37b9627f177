#pragma once
#include <string_view>

namespace testserver {

// What a text a request hands over may hold. Every text the server keeps is well-formed UTF-8
// without a NUL, so that it is shown, kept and written back byte for byte (a broken sequence would
// come back from the state file as U+FFFD, and two different names as one).
enum class TextUse {
    Plain,   // nothing more
    Name,    // a name or a remark: no control character at all
    Letter,  // a mail's text: line breaks, but no other control character
};

bool soundText(std::string_view text, TextUse use);

}  // namespace testserver
