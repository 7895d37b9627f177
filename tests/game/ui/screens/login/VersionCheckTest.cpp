// The version check of the first sign-in layer of a run.
#include <gtest/gtest.h>

#include "Game.h"
#include "data/Config.h"
#include "data/MainData.h"
#include "data/SystemData.h"
#include "dataclass/VersionsModel.h"
#include "engine/Xml.h"
#include "manager/R.h"
#include "support/SignInTestEnv.h"
#include "ui/Misc.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/login/Login.h"
#include "ui/screens/login/LoginManager.h"

namespace {

// Serves the game a version document at start-up and checks what the first sign-in layer makes of
// it: an offered update, a forced one, or the form at once. Versions are compared as texts, the
// embedded client and tables against the server's, and a newer table raises its flag in
// SystemData. MainData::isReLogin turns true when the check is over and keeps later layers from
// asking again. These tables equal the embedded ones, so a document built from them raises no flag
// and a test changes just the entries it is about.
const std::map<std::string, std::string> kTables091 = {
    {"mission", "0.91"},  {"mission_activity", "0.91"}, {"hero", "0.91"},   {"monster", "0.91"},
    {"hero_level", "0.91"}, {"hero_lvel_up", "0.91"},   {"scene", "0.91"},  {"scene_activity", "0.91"},
    {"player_level", "0.91"}, {"vit", "0.91"},          {"equip", "0.91"},  {"hero_material", "0.91"},
    {"map", "0.91"}};

// Adds the start with a chosen version answer to the shared environment, and readers for the
// layer, the prompt text and the table flags.
class VersionCheckTest : public testing_support::SignInTestEnv {
protected:
    // Starts the game with this version answer and runs until it has been handled.
    void startWith(const std::string& versions) {
        // Set before start(), since the first sign-in layer asks for the versions by itself.
        answers["ver"] = versions;
        start();
        ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_LOGIN));
        h().runFrames(2);
    }
    std::shared_ptr<Login> login() const {
        auto screen = h().currentScreen();
        return screen ? std::dynamic_pointer_cast<Login>(screen->getChildByName("login")) : nullptr;
    }
    // Builds the expected prompt, with a for the client's version and b for the server's. Both
    // marks must be in the text: a missing one makes find give npos, and replace throws.
    static std::string prompt(const char* key, const std::string& a, const std::string& b) {
        std::string text = Misc::lang(key);
        text.replace(text.find("{a}"), 3, a);
        text.replace(text.find("{b}"), 3, b);
        return text;
    }
    // Lists the flags of the 13 tables in kTables091. A new table has to be added here too, or its
    // flag could be raised without a test noticing.
    bool anyFlag() const {
        for (bool f : {SystemData::sysHeros, SystemData::sysMonsters, SystemData::sysEquips, SystemData::sysVit,
                       SystemData::sysScene, SystemData::sysMissions, SystemData::sysMissionActivity,
                       SystemData::sysHeroLevel, SystemData::sysHeroLevelUp, SystemData::sysPalyerLevel,
                       SystemData::sysSceneActivity, SystemData::sysHeroMaterial, SystemData::sysMap})
            if (f) return true;
        return false;
    }
};

}  // namespace

TEST(VersionCompare, VersionsCompareAsTextsUnitByUnit) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    // The first differing character decides, whatever number it belongs to. "0.91" and "0.100"
    // part at the third character, where "9" is above "1", so 0.100 is the lesser. When one text
    // begins with the other, the shorter is the lesser.
    const Case cases[] = {
        {"0.91", "0.92", true},
        {"0.92", "0.91", false},
        {"0.9.3.6", "0.9.3.10", false},  // "1" < "6": 0.9.3.10 is the lesser text
        {"0.9.3.10", "0.9.3.6", true},
        {"0.9.10.0", "0.9.3.6", true},
        {"0.91", "0.100", false},        // 0.100 is less than 0.91 as text
        {"0.100", "0.91", true},
        {"0.9.3.6", "0.9.4.0", true},
        {"0.9.3.6", "0.9.3.6", false},
        {"", "0.1", true},               // the empty text is below every other
        {"0.1", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Login::versionLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(VersionCompare, TheEmbeddedVersionFileHoldsTheClientAndTableVersions) {
    const auto v = Misc::analyseVersions(engine::XmlDocument::parse(testing_support::SignInTestEnv::embeddedVersions()));
    ASSERT_TRUE(v);
    // Other tests here write these versions out as literals. When the embedded file moves on, this
    // test fails and those literals and kTables091 have to follow.
    EXPECT_EQ(v->client, "0.9.3.6");
    EXPECT_EQ(v->updata, 0);
    EXPECT_EQ(v->min, "0.9.2.5");
    for (const std::string* t : {&v->mission, &v->mission_activity, &v->hero, &v->monster, &v->hero_level,
                                 &v->hero_lvel_up, &v->scene, &v->scene_activity, &v->player_level, &v->vit, &v->equip,
                                 &v->hero_material, &v->map})
        EXPECT_EQ(*t, "0.91");
}

TEST_F(VersionCheckTest, ALesserTextMeansNoPromptAndTheFormFollows) {
    startWith(versionXml("0.9.3.10", "0", "0.9.2.5", kTables091));
    EXPECT_EQ(dialog("selectDialog"), nullptr);
    EXPECT_EQ(dialog("confirmationDialog"), nullptr);
    ASSERT_NE(login(), nullptr);
    EXPECT_TRUE(login()->initLayout);
    EXPECT_TRUE(MainData::isReLogin);
    EXPECT_FALSE(anyFlag());
    ASSERT_TRUE(SystemData::version);
    EXPECT_EQ(SystemData::version->client, "0.9.3.6");
    ASSERT_EQ(sent("ver").size(), 1u);
    EXPECT_EQ(paths().front(), "xml");
}

TEST_F(VersionCheckTest, ANewerClientIsOfferedAndLaterGoesOnToTheAccount) {
    startWith(versionXml("0.9.4.0", "0", "0.9.2.5", kTables091));
    EXPECT_EQ(dialogText("selectDialog"), prompt("warning_has_new_versions", "0.9.3.6", "0.9.4.0"));
    ASSERT_NE(login(), nullptr);
    // Nothing happens until a button is pressed.
    EXPECT_FALSE(login()->initLayout);
    // The check is not over while the prompt is open; the second button ends it and lays out the
    // form.
    EXPECT_FALSE(MainData::isReLogin);
    const auto d = dialog("selectDialog");
    bool update = false, later = false;
    for (const auto& child : d->childrens.values()) {
        // Compared by their beginnings, because the button names go on after the underscore.
        update |= child->name.starts_with("BtnUpdata_");
        later |= child->name.starts_with("BtnNextUpdata_");
    }
    EXPECT_TRUE(update && later);
    // Button 1 puts the update off and button 0 starts it.
    ASSERT_TRUE(tapDialogButton("selectDialog", 1));
    EXPECT_TRUE(login()->initLayout);
    EXPECT_TRUE(MainData::isReLogin);
    EXPECT_TRUE(h().app().openedUrls().empty());
}

TEST_F(VersionCheckTest, TheUpdateButtonOpensTheDownloadPageAndLeaves) {
    startWith(versionXml("0.9.4.0", "0", "0.9.2.5", kTables091));
    ASSERT_TRUE(tapDialogButton("selectDialog", 0));
    EXPECT_EQ(h().app().openedUrls(), std::vector<std::string>{Config::updateURL});
    // The page opens with the tap, but the exit is carried out by a frame.
    h().runFrames(1);
    EXPECT_TRUE(h().app().exitRequested());
}

TEST_F(VersionCheckTest, BelowTheMinimumTheUpdateIsForced) {
    startWith(versionXml("0.9.4.0", "0", "0.9.4.0", kTables091));
    EXPECT_EQ(dialog("selectDialog"), nullptr);
    EXPECT_EQ(dialogText(), prompt("warning_has_new_versions", "0.9.3.6", "0.9.4.0"));
    ASSERT_TRUE(tapDialogButton());
    EXPECT_EQ(h().app().openedUrls(), std::vector<std::string>{Config::updateURL});
    // Read straight after the tap: the button sets the exit state itself.
    EXPECT_EQ(MainData::gStatus, R::STATE_EXIT);
}

TEST_F(VersionCheckTest, AForcedUpdateSaysTheClientIsTooOld) {
    startWith(versionXml("0.9.4.0", "1", "0.9.2.5", kTables091));
    EXPECT_EQ(dialog("selectDialog"), nullptr);
    EXPECT_EQ(dialogText(), prompt("warning_versions_low", "0.9.3.6", "0.9.4.0"));
}

TEST_F(VersionCheckTest, AHigherMinimumAloneAsksNothing) {
    startWith(versionXml("0.9.3.6", "0", "0.9.9.9", kTables091));
    EXPECT_EQ(dialog("selectDialog"), nullptr);
    EXPECT_EQ(dialog("confirmationDialog"), nullptr);
    EXPECT_TRUE(login()->initLayout);
}

TEST_F(VersionCheckTest, NewerTablesRaiseTheirFlags) {
    auto tables = kTables091;
    tables["hero"] = "0.92";
    tables["monster"] = "0.100";
    // A missing table reads as the empty text, which is below every version, so it never looks
    // newer than the embedded one.
    tables.erase("equip");
    tables["map"] = "0.92";
    startWith(versionXml("0.9.3.6", "0", "0.9.2.5", tables));
    EXPECT_TRUE(SystemData::sysHeros);
    EXPECT_FALSE(SystemData::sysMonsters);  // 0.100 < 0.91
    EXPECT_FALSE(SystemData::sysEquips);    // missing
    EXPECT_TRUE(SystemData::sysMap);
    // With the two expected flags lowered, anyFlag shows that none of the other eleven was raised.
    SystemData::sysHeros = SystemData::sysMap = false;
    EXPECT_FALSE(anyFlag());
}

TEST_F(VersionCheckTest, FlagsAreOnlyEverRaised) {
    // Raised beforehand while the local scene table is the newer one. Plain assignment of the
    // comparison would lower the flag; it has to stay up. The local vit version is empty and so
    // below "0.1", which raises that flag.
    SystemData::sysScene = true;
    VersionsModel local, server;
    local.scene = "0.92";
    server.scene = "0.91";
    server.vit = "0.1";
    Login::raiseTableFlags(local, server);
    EXPECT_TRUE(SystemData::sysScene);
    EXPECT_TRUE(SystemData::sysVit);
}

TEST_F(VersionCheckTest, AnAnswerThatIsNoVersionDocumentLetsThePlayerSignIn) {
    // Readable JSON, but no version table in it: there is nothing to compare, and the form follows
    // without an update prompt.
    startWith(R"({"ret":0})");
    EXPECT_EQ(dialog("selectDialog"), nullptr);
    ASSERT_NE(login(), nullptr);
    EXPECT_TRUE(login()->initLayout);
    EXPECT_FALSE(anyFlag());
}

TEST_F(VersionCheckTest, AFailedVersionAnswerStillLetsThePlayerSignIn) {
    // One answer is XML that breaks off, the other a refusal with an error code. Both show a
    // notice and still end the check.
    for (const char* answer : {"<data><client update=\"0\">0.9", R"({"ret":777,"msg":"odd"})"}) {
        SCOPED_TRACE(answer);
        startWith(answer);
        EXPECT_FALSE(dialogText().empty());
        ASSERT_NE(login(), nullptr);
        EXPECT_TRUE(login()->initLayout);
        EXPECT_TRUE(MainData::isReLogin);
        EXPECT_NE(field("txtUserName"), nullptr);
        // Ends this game so that the next answer meets a first sign-in layer again; in the same
        // run the versions would not be asked twice.
        TearDown();
    }
    // A network failure: its notice's OK builds the sign-in screen anew, and no form is laid out meanwhile.
    startWith("");
    EXPECT_EQ(dialogText(), Misc::lang("network"));
    ASSERT_NE(login(), nullptr);
    EXPECT_FALSE(login()->initLayout);
    // Unlike the failures above, a lost connection leaves the check open.
    EXPECT_FALSE(MainData::isReLogin);
}

TEST_F(VersionCheckTest, TheCheckRunsOncePerRun) {
    startWith(versionXml("0.9.3.6", "0", "0.9.2.5", kTables091));
    ASSERT_TRUE(MainData::isReLogin);
    // A later sign-in layer (after a reset) goes straight to the form.
    LoginManager::status = 1;
    h().runFrames(1);
    LoginManager::status = 0;
    h().runFrames(2);
    // Still the one request from the start, counted over the whole run.
    EXPECT_EQ(sent("ver").size(), 1u);
    ASSERT_NE(login(), nullptr);
    EXPECT_TRUE(login()->initLayout);
}
