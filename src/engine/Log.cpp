/*
 * Prints each message as one stderr line, with the level as an index into names, whose order must
 * match LogLevel.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

void log(LogLevel level, std::string_view message) {
    static const char* const names[] = {"debug", "info", "warn", "error"};
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}

}  // namespace engine
