// The local settings file and the build settings file: whatever is on the disk is read without harm.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/Config.h"
#include "manager/UserConfigManager.h"
#include "utils/FileManager.h"
#include "utils/ResetRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id in the name keeps fuzzers running side by side from overwriting each other's
    // files. The path is worked out once per process.
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quendal-fuzz-settings-" + std::to_string(::getpid()));
    const std::string text(reinterpret_cast<const char*>(data), size);
    ResetRegistry::fresh();
    FileManager::setFolders(dir / "private", dir / "install");
    UserConfigManager::setCredentialStore(nullptr);
    for (const auto& base : {dir / "private", dir / "install"}) {
        // A file stream does not create folders, so without this the write below would fail and
        // nothing would be read.
        std::filesystem::create_directories(base / "quendal");
        // The temporary stream truncates the previous input's file and closes at the end of the
        // statement, so the text is written out before the getters read it.
        std::ofstream(base / "quendal" / "config", std::ios::binary) << text;
    }
    UserConfigManager::getUserInfo();
    UserConfigManager::getServiceInfo();
    UserConfigManager::getMusicInfo();
    UserConfigManager::getNetInfo();
    UserConfigManager::getLogin();
    UserConfigManager::getAILogin();
    Config::loadText(text);
    ResetRegistry::fresh();
    return 0;
}
