// The manifest of pictures and sounds against the names the game uses.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/Xml.h"
#include "manager/Assets.h"
#include "manager/DataAssets.h"
#include "manager/Mp3Assets.h"
#include "manager/R.h"

namespace {

// One picture entry of the manifest. Attributes that are absent read as 0 or as empty text.
struct Pic {
    int w = 0, h = 0;
    std::string look;
    std::string label;
};

// The manifest is parsed once for the whole suite and shared through doc, while the lookup table
// of atlas, then picture, is filled anew for each test.
class ArtManifestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        doc = new engine::XmlDocument(
            engine::XmlDocument::parse(DataAssets::readFile(DataAssets::assetDir() + "/art/manifest.xml")));
    }
    static void TearDownTestSuite() {
        delete doc;
        doc = nullptr;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works on a manifest
        // that did not parse.
        ASSERT_TRUE(doc->ok()) << doc->error();
        for (const pugi::xml_node a : doc->root().children("atlas"))
            for (const pugi::xml_node p : a.children("pic"))
                atlases[a.attribute("name").as_string()][p.attribute("name").as_string()] = {
                    p.attribute("w").as_int(), p.attribute("h").as_int(), p.attribute("look").as_string(),
                    p.attribute("label").as_string()};
    }

    bool inAnyAtlas(std::string_view name) const {
        for (const auto& [atlas, pics] : atlases)
            if (pics.count(std::string(name))) return true;
        return false;
    }
    // Returns nullptr when either the atlas or the picture is unknown, without adding an entry as
    // operator[] would. The pointer leads into the map and stays valid while that entry is there.
    const Pic* find(std::string_view atlas, std::string_view name) const {
        const auto a = atlases.find(std::string(atlas));
        if (a == atlases.end()) return nullptr;
        const auto p = a->second.find(std::string(name));
        return p == a->second.end() ? nullptr : &p->second;
    }

    static engine::XmlDocument* doc;
    std::map<std::string, std::map<std::string, Pic>> atlases;
};

engine::XmlDocument* ArtManifestTest::doc = nullptr;

}  // namespace

TEST_F(ArtManifestTest, AtlasesAreThoseTheGameServes) {
    std::vector<std::tuple<std::string, std::string, std::string>> inManifest, served;
    for (const pugi::xml_node a : doc->root().children("atlas"))
        inManifest.emplace_back(a.attribute("name").as_string(), a.attribute("bitmap").as_string(),
                                a.attribute("xml").as_string());
    for (const auto& a : Assets::atlases()) served.emplace_back(a.name, a.bitmap, a.xml);
    // Order in the manifest does not matter here, but a missing, extra or repeated atlas does.
    std::sort(inManifest.begin(), inManifest.end());
    std::sort(served.begin(), served.end());
    EXPECT_EQ(inManifest, served);

    std::set<std::string> bitmaps;
    for (const pugi::xml_node b : doc->root().children("bitmap")) bitmaps.insert(b.attribute("name").as_string());
    EXPECT_EQ(bitmaps, (std::set<std::string>{std::string(Assets::Background), std::string(Assets::initImage),
                                              std::string(Assets::logo2Image)}));
}

TEST_F(ArtManifestTest, EveryPictureNameAndEveryCodeHasAPicture) {
    int checked = 0;
    for (auto list : {R::pictureNames(), R::codeNames()})
        for (const R::ArtName& a : list) {
            // Names marked as having no art are passed over and not counted.
            if (!a.hasArt) continue;
            ++checked;
            // With no atlas given, a picture in any of them will do.
            if (a.atlas.empty())
                EXPECT_TRUE(inAnyAtlas(a.name)) << a.constant << " " << a.name;
            else
                EXPECT_TRUE(find(a.atlas, a.name)) << a.constant << " " << a.name << " in " << a.atlas;
        }
    // Guards against a pass that comes from empty or nearly empty lists.
    EXPECT_GT(checked, 1000);
}

TEST_F(ArtManifestTest, UnitsHaveBigPicturesForPortraitsAndBosses) {
    for (const R::ArtName& a : R::codeNames()) {
        if (a.kind != R::ArtKind::Unit || a.name == R::HERO_SKULL) continue;
        std::string big(a.name);
        // The first "_b" is cut from the code before the lookup, so a code X_b shares the big
        // picture of X. Either of the two big atlases may hold it.
        if (const auto p = big.find("_b"); p != std::string::npos) big.erase(p, 2);
        EXPECT_TRUE(find(R::ATLAS_CHARACTER_BIG, big) || find(R::ATLAS_CHARACTER_BIG2, big)) << big;
    }
}

// Sizes that game rules read: a unit stands in a 96-point cell, a boss on 2 x 2 cells, the health
// bars crop to 5 (12 for bosses) points high, race badges are 32 x 32, ground strips cover two rows.
TEST_F(ArtManifestTest, SizesFitTheRulesThatReadThem) {
    for (const R::ArtName& a : R::codeNames()) {
        if (a.kind != R::ArtKind::Unit) continue;
        // Units are looked up in the hero atlas alone; a picture elsewhere does not count.
        const Pic* unit = find(R::ATLAS_HERO, a.name);
        ASSERT_TRUE(unit) << a.name;
        EXPECT_LE(unit->w, 96) << a.name;
        EXPECT_LE(unit->h, 96) << a.name;
    }
    for (const auto& [name, pic] : atlases[std::string(R::ATLAS_CHARACTER_BIG2)]) {
        EXPECT_LE(pic.w, 192) << name;
        EXPECT_LE(pic.h, 192) << name;
    }
    const Pic* bar = find(R::ATLAS_HERO, R::CHARACTER_HEALTHMETERGREEN);
    ASSERT_TRUE(bar);
    EXPECT_GE(bar->h, 5);
    // That leaves 87 points up to the cell's right edge.
    EXPECT_LE(bar->w, 96 - 9);  // starts 9 points into the cell
    const Pic* bigBar = find(R::ATLAS_CHARACTER_BIG, R::CHARACTER_HEALTHMETERRED_BIG);
    ASSERT_TRUE(bigBar);
    EXPECT_GE(bigBar->h, 12);
    for (std::string_view badge : {"icon_xian", "icon_ling", "icon_yao"}) {
        const Pic* p = find(R::ATLAS_HERO, badge);
        ASSERT_TRUE(p) << badge;
        EXPECT_EQ(p->w, 32);
        EXPECT_EQ(p->h, 32);
    }
    const Pic* bossGround = find(R::ATLAS_CHARACTER_BIG, R::MONSTER_GROUND);
    ASSERT_TRUE(bossGround);
    EXPECT_EQ(bossGround->w, 192);
    for (const auto& a : Assets::atlases()) {
        // A ground atlas is recognised by a picture called after the atlas with "_1" added. Other
        // atlases are skipped, and so is a ground atlas that lacks its first strip.
        if (a.name.size() < 3 || !find(a.name, std::string(a.name) + "_1")) continue;
        for (const char* n : {"_1", "_2", "_3", "_4", "_5"}) {
            const Pic* strip = find(a.name, std::string(a.name) + n);
            ASSERT_TRUE(strip) << a.name << n;
            EXPECT_EQ(strip->w, 640);
            EXPECT_EQ(strip->h, 192);
        }
    }
}

TEST_F(ArtManifestTest, EveryGroundAtlasHasItsFiveStripsAndTheCraneItsFrames) {
    // The atlases are listed by name, so one with no strips at all fails here, though the size
    // check above would pass over it.
    for (std::string_view g : {R::ATLAS_GROUND_PLAIN, R::ATLAS_GROUND_RIVER, R::ATLAS_GROUND_MOUNTAIN, R::ATLAS_GROUND_CAVE,
                               R::ATLAS_GROUND_TEMPLE, R::ATLAS_GROUND_VILLAGE, R::ATLAS_GROUND_SEE, R::ATLAS_GROUND_HILL,
                               R::ATLAS_GROUND_CITY, R::ATLAS_GROUND_FIRE_CAVE, R::ATLAS_GROUND_WATER_CAVE,
                               R::ATLAS_GROUND_BONE_CAVE, R::ATLAS_GROUND_PALACE, R::ATLAS_GROUND_PHOENIX})
        for (int i = 1; i <= 5; ++i) EXPECT_TRUE(find(g, std::string(g) + "_" + std::to_string(i))) << g << i;
    int frames = 0;
    // Adds 1 for each name with the crane's prefix.
    for (const auto& [name, pic] : atlases[std::string(R::ATLAS_BIRD)]) frames += name.starts_with("鹤_");
    EXPECT_GE(frames, 2);
}

TEST_F(ArtManifestTest, SoundsAreTheStoreSet) {
    std::vector<std::string> inManifest;
    for (const pugi::xml_node s : doc->root().children("sound")) {
        inManifest.push_back(s.attribute("name").as_string());
        // Both sides are yes-or-no answers, so a kind other than "music" must belong to a sound
        // that isMusic denies.
        EXPECT_EQ(std::string(s.attribute("kind").as_string()) == "music", Mp3Assets::isMusic(inManifest.back()))
            << inManifest.back();
        const int ms = s.attribute("ms").as_int();
        EXPECT_GT(ms, 0);
        // Music may last up to 8 seconds, other sounds up to 1.
        EXPECT_LE(ms, Mp3Assets::isMusic(inManifest.back()) ? 8000 : 1000) << inManifest.back();
    }
    const std::vector<std::string> store(Mp3Assets::names().begin(), Mp3Assets::names().end());
    // Compared unsorted, so the manifest must list the sounds in the same order as Mp3Assets.
    EXPECT_EQ(inManifest, store);
}

// The hero rows show a skill's small badge and the hero card its large one ("大" added): both say the
// same, and no two skills say the same.
TEST_F(ArtManifestTest, ASkillsSmallAndLargeBadgesShareOneCaptionOfItsOwn) {
    std::map<std::string, std::string> skillOfCaption;
    for (const auto& [name, small] : atlases[std::string(R::ATLAS_HERO)]) {
        const Pic* large = find(R::ATLAS_HERO, name + "大");
        // A large badge is itself in the atlas but has no larger partner, so each pair is examined
        // once, from its small badge.
        if (!large || small.look != "icon") continue;
        EXPECT_EQ(small.label, large->label) << name;
        EXPECT_FALSE(small.label.empty()) << name;
        // emplace leaves an existing caption alone, so on a clash fresh is false and at still
        // names the skill that had the caption first.
        const auto [at, fresh] = skillOfCaption.emplace(small.label, name);
        EXPECT_TRUE(fresh) << name << " and " << at->second << " both say " << small.label;
    }
    // A clash adds no entry, so the count holds only if all 19 captions differ; it also catches a
    // loop that matched nothing.
    EXPECT_EQ(skillOfCaption.size(), 19u);
}
