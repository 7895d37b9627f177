#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// The folder that holds the running program (its installation folder); the working folder when the
// system cannot tell.
std::filesystem::path programFolder();

// A folder of files the programs read at run time ("assets", "generated", "fixtures"). An installed
// program finds it in ../share/quendal/<name> beside its own folder; a program of the build tree finds
// it through the build tree's note beside it (kBuildFoldersFile: one "name=folder" a line), which is
// never installed.
std::filesystem::path dataFolder(std::string_view name);
std::filesystem::path dataFolder(std::string_view name, const std::filesystem::path& programDir);

inline constexpr std::string_view kBuildFoldersFile = "build-folders.txt";

}  // namespace engine
