#pragma once
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

// Engine diagnostics go to stderr; the game's own trace goes to its debug console.
void log(LogLevel level, std::string_view message);

}  // namespace engine
