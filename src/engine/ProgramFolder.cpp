/*
 * Works out folders at run time from where the executable sits. SDL names the program's own
 * folder, with the working folder as fallback. A data folder is first looked up by name in the
 * note beside the program, then taken from the installed share folder.
 */
#include "engine/ProgramFolder.h"

#include <SDL.h>

#include <fstream>
#include <string>

namespace engine {

std::filesystem::path programFolder() {
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path folder(base);
        SDL_free(base);
        // SDL ends the folder with a separator; without it, parent_path() names the folder itself
        return folder.has_filename() ? folder : folder.parent_path();
    }
    // The error_code form does not throw; on failure the result is an empty path.
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

std::filesystem::path dataFolder(std::string_view name) { return dataFolder(name, programFolder()); }

std::filesystem::path dataFolder(std::string_view name, const std::filesystem::path& programDir) {
    std::ifstream note(programDir / kBuildFoldersFile);
    std::string line;
    while (std::getline(note, line)) {
        // A note with CRLF line ends would otherwise leave a '\r' inside the folder name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        // An entry with nothing after '=' counts as absent, and the first usable match wins.
        if (eq == std::string::npos || std::string_view(line).substr(0, eq) != name || eq + 1 == line.size()) {
            continue;
        }
        const std::filesystem::path folder(line.substr(eq + 1));
        return folder.is_absolute() ? folder : programDir / folder;
    }
    // With a program in /opt/q/bin, "assets" gives /opt/q/share/quendal/assets.
    return programDir.parent_path() / "share" / "quendal" / std::filesystem::path(name);
}

}  // namespace engine
