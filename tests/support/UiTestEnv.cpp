/*
 * Gives each UI case a private folder for generated files and brings the process-wide holders back
 * to a fresh state before and after it. SetUp remembers the folder in use, points DataAssets at
 * the new one and installs a silent sound store, and TearDown undoes this. installAtlas writes a
 * matching XML and PNG into the folder's art subfolder and then resets Assets, whereas useBuiltArt
 * turns back to the remembered folder.
 */
#include "support/UiTestEnv.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>

#include "data/Config.h"
#include "engine/Texture.h"
#include "manager/Assets.h"
#include "manager/DataAssets.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "utils/DebugManager.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace fs = std::filesystem;

namespace testing_support {

void UiTestEnv::SetUp() {
    ResetRegistry::fresh();
    LangManager::reset();

    // The process id keeps test processes running side by side apart, and the serial does the same
    // for the cases within one process.
    static std::atomic<int> serial{0};
    // Must be read before setGeneratedDir below, or TearDown would put back the temporary folder
    // that it deletes.
    savedGeneratedDir_ = DataAssets::generatedDir();
    dir_ = fs::temp_directory_path() /
           ("ui_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::create_directories(dir_ / "art");
    DataAssets::setGeneratedDir(dir_.string());
    Assets::reset();

    sound_ = std::make_shared<engine::SoundNull>();
    for (auto name : {R::MP3_CLICK, R::MP3_MAIN, R::MP3_MISSION, R::MP3_BATTLE})
        sound_->add(std::string(name), "/nonexistent/" + std::string(name) + ".ogg");
    SoundManager::install(sound_);
}

void UiTestEnv::TearDown() {
    SoundManager::reset();
    Assets::reset();
    DataAssets::setGeneratedDir(savedGeneratedDir_);
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the case.
    fs::remove_all(dir_, ignored);
    LangManager::reset();
    ResetRegistry::fresh();
}

std::vector<std::string> UiTestEnv::playedSounds() const {
    std::vector<std::string> names;
    for (const auto& p : sound_->plays()) names.push_back(p.name);
    return names;
}

void UiTestEnv::installAtlas(const std::string& name, const std::vector<TestPicture>& pictures) {
    const auto rows = Assets::atlases();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.name == name; });
    // A failed assertion leaves only this function; the calling case runs on.
    ASSERT_NE(row, rows.end()) << "no atlas is served as " << name;

    int width = 0, height = 1;
    for (const auto& p : pictures) {
        width += p.width;
        height = std::max(height, p.height);
    }
    width = std::max(width, 1);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    std::ofstream xml(dir_ / "art" / (std::string(row->xml) + ".xml"));
    xml << "<TextureAtlas imagePath=\"" << row->bitmap << ".png\">\n";
    int left = 0;
    for (const auto& p : pictures) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // In an atlas 30 pixels wide, a picture starting at left 10 has its pixel x 2, y 1
                // at index (30 + 10 + 2) * 4 = 168.
                std::uint8_t* px = &rgba[(static_cast<size_t>(y) * width + left + x) * 4];
                px[0] = static_cast<std::uint8_t>(p.colour >> 16);
                px[1] = static_cast<std::uint8_t>(p.colour >> 8);
                px[2] = static_cast<std::uint8_t>(p.colour);
                px[3] = 255;
            }
        xml << "<SubTexture name=\"" << p.name << "\" x=\"" << left << "\" y=\"0\" width=\"" << p.width
            << "\" height=\"" << p.height << "\"/>\n";
        left += p.width;
    }
    xml << "</TextureAtlas>\n";
    xml.close();
    ASSERT_TRUE(
        engine::savePng((dir_ / "art" / (std::string(row->bitmap) + ".png")).string(), width, height, rgba));
    Assets::reset();
}

bool UiTestEnv::useBuiltArt() {
    DataAssets::setGeneratedDir(savedGeneratedDir_);
    Assets::reset();
    return fs::exists(fs::path(Assets::artDir()) / "UIAtlasXml2.xml");
}

void UiTestEnv::setLanguage(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) LangManager::langugeMap[k] = v;
}

void UiTestEnv::setDebug(bool on) {
    Config::DEBUG = on;
}

std::string UiTestEnv::consoleText() {
    return DebugManager::console().text();
}

}  // namespace testing_support
