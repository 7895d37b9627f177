#pragma once
#include <string>
#include <string_view>
#include <vector>

// The guide texts: a language key's text split into lines at every "&n".
struct NewbieText {
    NewbieText() = delete;
    static std::vector<std::string> lines(std::string_view text);
    // The number of characters (code points) of a UTF-8 line.
    static int length(std::string_view line);
};
