/*
 * Reads and writes whole texts in a Storage whose root folder depends on the platform type. A
 * failure goes to the debug console as a message and to the caller as an empty text or 0.
 */
#include "utils/FileManager.h"

#include "engine/ProgramFolder.h"
#include "engine/Storage.h"
#include "manager/R.h"
#include "utils/DebugManager.h"

namespace {

std::filesystem::path& privateFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path& installFolder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

// An empty folder means none was set, and the default takes its place; a type other than
// PLATFORM_ANDROID gets the install folder.
std::filesystem::path FileManager::folderFor(std::string_view type) {
    if (type == R::PLATFORM_ANDROID) {
        return privateFolder().empty() ? engine::Storage::defaultBase("quendal") : privateFolder();
    }
    return installFolder().empty() ? engine::programFolder() : installFolder();
}

void FileManager::setFolders(std::filesystem::path privateDir, std::filesystem::path installDir) {
    privateFolder() = std::move(privateDir);
    installFolder() = std::move(installDir);
}

std::string FileManager::read(std::string_view type, std::string_view fullPath) {
    std::string error;
    const auto text = engine::Storage(folderFor(type)).read(fullPath, &error);
    if (!text) {
        DebugManager::console().write(error);
        return {};
    }
    return *text;
}

int FileManager::write(std::string_view type, std::string_view fullPath, std::string_view content) {
    // Writing for this type ends here with 0 and no message.
    if (type == R::PLATFORM_WEB) return 0;
    std::string error;
    if (!engine::Storage(folderFor(type)).write(fullPath, content, &error)) {
        DebugManager::console().write(error);
        return 0;
    }
    return 1;
}
