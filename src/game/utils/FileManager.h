#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// Reads and writes one text file of the game's own state. Where a path is anchored depends on the
// platform: the private data folder on "android", the program's own folder on the other phone
// platforms; the web build keeps no files.
class FileManager {
public:
    // The whole file as UTF-8, or "" when it cannot be read (the reason goes to the debug console).
    std::string read(std::string_view type, std::string_view fullPath);
    // Replaces the whole file (atomically), creating it and its folder. 1 on success; 0 on failure
    // (reason on the debug console) and always for "web".
    int write(std::string_view type, std::string_view fullPath, std::string_view content);

    // The folder a platform anchors paths in.
    static std::filesystem::path folderFor(std::string_view type);
    // Other anchors (tests); an empty path restores the default.
    static void setFolders(std::filesystem::path privateFolder, std::filesystem::path installFolder);
};
