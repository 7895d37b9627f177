#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/SoundNull.h"

namespace testing_support {

// One picture of a test atlas: a solid block of colour 0xRRGGBB.
struct TestPicture {
    std::string name;
    int width;
    int height;
    std::uint32_t colour = 0x808080;
};

// A fixture for node, button and dialog tests: every global holder fresh before each case, a generated
// folder of its own in which a case writes the atlases it needs, a silent sound store that records the
// plays (with the tunes and the click registered), language texts on demand.
class UiTestEnv : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::SoundNull& sound() { return *sound_; }
    // Names of the sounds played since the case began.
    std::vector<std::string> playedSounds() const;

    // Writes the atlas served under `name` (one of the game's atlas names) with these pictures side by
    // side; atlases built before are dropped, so the next lookup reads the files again.
    void installAtlas(const std::string& name, const std::vector<TestPicture>& pictures);
    // Serves the game's own built pictures instead (for screenshots a person looks at); false when the
    // build made none.
    bool useBuiltArt();
    static void setLanguage(const std::map<std::string, std::string>& texts);
    static void setDebug(bool on);
    // What the debug console holds.
    static std::string consoleText();

private:
    std::shared_ptr<engine::SoundNull> sound_;
    std::filesystem::path dir_;
    std::string savedGeneratedDir_;
};

}  // namespace testing_support
