#pragma once
#include <string_view>

// The request paths of the game server. A request goes to Config::APIUrl followed by its path.
struct Command {
    Command() = delete;

    static constexpr std::string_view User = "user";
    static constexpr std::string_view Hero = "hero";
    static constexpr std::string_view System = "system";
    static constexpr std::string_view Battle = "battle";
    static constexpr std::string_view Pvp = "pvp";
    static constexpr std::string_view Platform = "platform";
    // Data tables and the version table, as XML: never encoded or signed.
    static constexpr std::string_view Xml = "xml";
};
