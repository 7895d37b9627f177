#pragma once
#include <filesystem>

namespace engine {

// The folder that holds the running program (its installation folder); the working folder when the
// system cannot tell.
std::filesystem::path programFolder();

}  // namespace engine
