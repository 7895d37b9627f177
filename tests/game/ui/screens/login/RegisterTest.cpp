// The registration layer and the server line.
#include <gtest/gtest.h>

#include "Game.h"
#include "data/Config.h"
#include "engine/Md5.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"
#include "manager/R.h"
#include "manager/UserConfigManager.h"
#include "support/SignInTestEnv.h"
#include "ui/Misc.h"
#include "ui/NativeFields.h"
#include "ui/screens/login/LoginManager.h"
#include "ui/screens/login/Register.h"
#include "ui/screens/login/ServiceList.h"
#include "utils/LoginStatus.h"

namespace {

// Drives the registration layer and the server line through a running game whose server answers
// are canned. SetUp puts in the answers, starts the game, waits for the sign-in screen and taps
// its registration link, so a fixture test begins on an empty registration form. From there a test
// ticks the agreement box, types with fill and sends with registerTap, which gives back the
// refusal shown or an empty text when a request left. Layers are swapped in the frame after
// LoginManager::status changes, hence the runFrames calls between a tap and a look at the screen.
// Two plain tests call static functions and need no game.
class RegisterTest : public testing_support::SignInTestEnv {
protected:
    void SetUp() override {
        // The answers must stand before start(), because the version request goes out during
        // start-up. The embedded table equals the client's own, so no update prompt keeps the form
        // and its registration link away.
        answers["ver"] = embeddedVersions();
        answers["register"] = R"({"ret":0,"id":10077})";
        start();
        ASSERT_TRUE(h().runUntilScreen(R::STATE_SCREEN_LOGIN));
        h().runFrames(2);
        ASSERT_TRUE(h().tapOn("tx_nouser"));
        h().runFrames(1);
        ASSERT_NE(layer(), nullptr);
    }
    // Null both when there is no screen and when the layer has gone, so tests also use it to see
    // that the layer was removed.
    std::shared_ptr<Register> layer() const {
        auto screen = h().currentScreen();
        return screen ? std::dynamic_pointer_cast<Register>(screen->getChildByName("Register")) : nullptr;
    }
    // Typing replaces what a field held, so a test can fill the form again and again without
    // clearing it.
    void fill(const std::string& name, const std::string& pass, const std::string& again, const std::string& mail) {
        type("txtUserName", name);
        type("txtPassWord", pass);
        type("txtConfirm", again);
        type("txtEmail", mail);
    }
    // Taps register; the refusal's text, or "" when the request went out.
    std::string registerTap() {
        // The count is compared with its value before the tap, so requests sent earlier in the
        // same test do not matter.
        const auto before = sent("register").size();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which gtest allows
        // only in functions returning void.
        EXPECT_TRUE(h().tapOn("tx_btnregister"));
        h().runFrames(1);
        // Leaves before touching a dialog. A notice brought by the server's answer is therefore
        // still up for the caller to read and close.
        if (sent("register").size() > before) return "";
        std::string text = dialogText();
        // A refusal keeps the fields read-only until its OK is tapped. The helper taps it, so the
        // next fill finds editable fields.
        EXPECT_FALSE(field("txtUserName")->editable());
        EXPECT_TRUE(tapDialogButton());
        EXPECT_TRUE(field("txtUserName")->editable());
        return text;
    }
};

}  // namespace

TEST(RegisterEmail, ThePatternOfAnAddress) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"a@b.cc", true},
        {"first.last-1_x@mail.example.com", true},
        {"a@sub-domain.b2.org", true},
        {"a@b.c", false},         // a last part of one character
        {"a@bcom", false},        // no dot after "@"
        {"@b.cc", false},
        {"a@.cc", false},
        {"a@b..cc", false},
        {"a@b.c-c", false},       // the last part takes no "-"
        {"a b@c.dd", false},
        {"a@b@c.dd", false},
        {"邮件@b.cc", false},
        {"a@b.cc.", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Register::isEmail(c.text), c.ok) << c.text;
}

TEST_F(RegisterTest, TheLayoutHasFourFieldsOneUnderTheOther) {
    const char* names[] = {"txtUserName", "txtPassWord", "txtConfirm", "txtEmail"};
    for (int i = 0; i < 4; ++i) {
        auto f = field(names[i]);
        ASSERT_NE(f, nullptr) << names[i];
        // Measured from the first field, so the form may move as a whole: the offsets are 0, 72,
        // 144 and 216.
        EXPECT_EQ(f->y() - field("txtUserName")->y(), 72.f * i);
        EXPECT_EQ(f->field().fontSize(), 22);
        EXPECT_EQ(f->text(), "");
    }
    EXPECT_TRUE(field("txtPassWord")->password());
    EXPECT_TRUE(field("txtConfirm")->password());
    EXPECT_FALSE(field("txtEmail")->password());
    EXPECT_EQ(field("txtEmail")->maxChars(), 25);
    // The fields admit more than the checks do. A name of 15 units fits in a field of 21
    // characters, so it is the check that has to refuse it.
    EXPECT_EQ(field("txtConfirm")->maxChars(), 21);
    EXPECT_FALSE(layer()->agreement);
    EXPECT_FALSE(layer()->selectIcon->visible());
    EXPECT_EQ(layer()->selectIcon->x(), 182);
    EXPECT_EQ(layer()->selectIcon->y(), 395);
}

TEST_F(RegisterTest, TheChecksInTheirOrder) {
    // Without the agreement every other field is ignored, even all empty.
    EXPECT_EQ(registerTap(), Misc::lang("read_agreement"));
    // One tap serves the rest of the test; the agreement stays given through the refusals that
    // follow.
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    EXPECT_TRUE(layer()->agreement);
    EXPECT_TRUE(layer()->selectIcon->visible());

    // White space counts as an empty name, and this refusal clears both passwords although they
    // were valid.
    fill(" \t", "secret1", "secret1", "a@b.cc");
    EXPECT_EQ(registerTap(), Misc::lang("name_empty"));
    EXPECT_EQ(field("txtPassWord")->text(), "");
    EXPECT_EQ(field("txtConfirm")->text(), "");

    // Every field wrong at once: the refusals come one by one, in the order of the checks.
    std::string forbidden = Misc::lang("forbidden_word");
    // The 5 is the length of "{txt}". If the text lost that mark, find would give npos and replace
    // would throw.
    forbidden.replace(forbidden.find("{txt}"), 5, "ADMIN");
    fill("ADMIN", "abc", "abd", "");
    EXPECT_EQ(registerTap(), forbidden);
    fill("abc", "abc", "abd", "");
    EXPECT_EQ(registerTap(), Misc::lang("name_limit"));
    fill("abcd", "abc", "abd", "");
    EXPECT_EQ(registerTap(), Misc::lang("pass_different"));
    fill("abcd", "", "", "");
    EXPECT_EQ(registerTap(), Misc::lang("pass_empty"));
    fill("abcd", "abc", "abc", "");
    EXPECT_EQ(registerTap(), Misc::lang("limit_lenth"));
    fill("abcd", "abcdef", "abcdef", "");
    EXPECT_EQ(registerTap(), Misc::lang("email_empty"));
    fill("abcd", "abcdef", "abcdef", "x@y");
    EXPECT_EQ(registerTap(), Misc::lang("email_error"));
    fill("abcd", "abcdef", "abcdef", "x@y.zz");
    EXPECT_EQ(registerTap(), "");
}

TEST_F(RegisterTest, EachRefusalWithWhatItEmpties) {
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    std::string forbidden = Misc::lang("forbidden_word");
    forbidden.replace(forbidden.find("{txt}"), 5, "我是客服");
    // The flags tell what is blank after the refusal. False is a check too: that text must have
    // survived. passwordsEmptied stands for the password and its confirmation together.
    struct Case {
        const char *name, *pass, *again, *mail;
        std::string refusal;
        bool passwordsEmptied, mailEmptied;
    };
    // Name length is counted in units, two for a character above U+00FF: eight such characters
    // make 16 and are refused like 15 Latin letters. The blank passwords and the blank address are
    // typed as spaces, so finding them empty shows that they were cleared.
    const Case cases[] = {
        {"我是客服", "secret1", "secret1", "a@b.cc", forbidden, false, false},
        {"abc", "secret1", "secret1", "a@b.cc", Misc::lang("name_limit"), false, false},               // 3 units
        {"abcdefghijklmno", "secret1", "secret1", "a@b.cc", Misc::lang("name_limit"), false, false},   // 15
        {"一二三四五六七八", "secret1", "secret1", "a@b.cc", Misc::lang("name_limit"), false, false},  // 16
        {"tester2", "secret1", "secret2", "a@b.cc", Misc::lang("pass_different"), true, false},
        {"tester2", " ", " ", "a@b.cc", Misc::lang("pass_empty"), true, false},
        {"tester2", "12345", "12345", "a@b.cc", Misc::lang("limit_lenth"), false, false},
        {"tester2", "secret1", "secret1", "  ", Misc::lang("email_empty"), false, true},
        {"tester2", "secret1", "secret1", "a@b.c", Misc::lang("email_error"), false, true},
        {"tester2", "secret1", "secret1", "a@bcom", Misc::lang("email_error"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string("/") + c.pass + "/" + c.mail);
        fill(c.name, c.pass, c.again, c.mail);
        EXPECT_EQ(registerTap(), c.refusal);
        EXPECT_EQ(field("txtPassWord")->text().empty(), c.passwordsEmptied);
        EXPECT_EQ(field("txtConfirm")->text().empty(), c.passwordsEmptied);
        EXPECT_EQ(field("txtEmail")->text().empty(), c.mailEmptied);
    }
    // Checked once after the loop, this covers the whole table: no refused form reached the
    // server.
    EXPECT_TRUE(sent("register").empty());
}

TEST_F(RegisterTest, WhatPassesTheChecks) {
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    // Two characters above U+00FF measure 4; six characters between spaces, twice, pass; so do a
    // password and a confirmation that differ only in spaces at their ends.
    fill("李白", "  secret  ", "secret", " li@bai.cn ");
    EXPECT_EQ(registerTap(), "");
    const auto r = sent("register");
    // Exactly one request, so the entries below belong to this tap.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("name"), "李白");
    // The digest is taken after trimming. With the typed spaces left in, it would differ and the
    // account could not be entered with "secret".
    EXPECT_EQ(r[0].at("pwd"), engine::md5Hex("secret"));
    EXPECT_EQ(r[0].at("email"), "li@bai.cn");
    // The layer keeps the trimmed texts as well, the password here as text and not as its digest.
    EXPECT_EQ(layer()->txtName, "李白");
    EXPECT_EQ(layer()->txtPass, "secret");
}

TEST_F(RegisterTest, ARegisteredAccountGoesStraightToTheServerLine) {
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    fill("newplayer", "secret1", "secret1", "new@player.com");
    EXPECT_EQ(registerTap(), "");
    // One frame for the answer to be handled; registerTap returned as soon as the request was out.
    h().runFrames(1);
    // The id comes as a JSON number and is kept as text. It is set before the player closes the
    // notice.
    EXPECT_EQ(Config::PartnerUserID, "10077");
    EXPECT_EQ(dialogText(), Misc::lang("register_complete"));
    EXPECT_FALSE(field("txtUserName")->editable());
    EXPECT_FALSE(field("txtEmail")->visible());
    ASSERT_TRUE(tapDialogButton());
    // The status moves on with the OK, not with the answer. The native fields go at the same
    // moment, while the layer itself is replaced a frame later.
    EXPECT_EQ(LoginManager::status, LoginStatus::SERVICE_LIST);
    EXPECT_EQ(NativeFields::liveCount(), 0u);
    h().runFrames(1);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_NE(h().currentScreen()->getChildByName("ServiceList"), nullptr);
    // Nothing is remembered.
    EXPECT_EQ(store().saves(), 0);
}

TEST_F(RegisterTest, ASuccessWithoutTheAccountIdIsRefused) {
    // Replacing the answer after SetUp works because registration is requested only when the
    // button is tapped.
    answers["register"] = R"({"ret":0})";
    ASSERT_TRUE(h().tapOn("bg_checkbox"));
    fill("newplayer", "secret1", "secret1", "new@player.com");
    // Empty although the sign-up fails: the form passed its checks and the request left. The
    // refusal comes with the answer, one frame on.
    EXPECT_EQ(registerTap(), "");
    h().runFrames(1);
    EXPECT_EQ(dialogText(), Misc::lang("error_server"));
    EXPECT_EQ(Config::PartnerUserID, "");
    ASSERT_TRUE(tapDialogButton());
    h().runFrames(1);
    // The player stays on the form with the fields open again, so another try needs no restart.
    EXPECT_EQ(LoginManager::status, LoginStatus::REGISTER);
    ASSERT_NE(layer(), nullptr);
    EXPECT_TRUE(field("txtUserName")->editable());
    EXPECT_EQ(h().currentScreen()->getChildByName("ServiceList"), nullptr);
}

TEST_F(RegisterTest, TheAgreementOpensInTheBrowserAndTheWayBackLeadsToSignIn) {
    ASSERT_TRUE(h().tapOn("tx_registerarg"));
    // Comparing the whole list also proves that the page was opened once and nothing else was.
    EXPECT_EQ(h().app().openedUrls(), std::vector<std::string>{Config::licenseURL});
    EXPECT_NE(layer(), nullptr);
    ASSERT_TRUE(h().tapOn("tx_gologin"));
    // The tap itself changes the status and removes the fields; the old layer is still there until
    // the next frame.
    EXPECT_EQ(LoginManager::status, LoginStatus::LOGIN);
    EXPECT_EQ(field("txtEmail"), nullptr);
    h().runFrames(1);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_NE(h().currentScreen()->getChildByName("login"), nullptr);
}

TEST(ServiceListText, TheFirstTwoAmpersandsBreakTheLine) {
    // The third ampersand stays in the text as it is.
    EXPECT_EQ(ServiceList::warningText("a&b&c&d"), "a\nb\nc&d");
    EXPECT_EQ(ServiceList::warningText("a&b"), "a\nb");
    EXPECT_EQ(ServiceList::warningText("abc"), "abc");
}

TEST_F(RegisterTest, TheServerLineShowsTheServerAndEntersTheGame) {
    // Setting the status directly reaches the server line without an account; the frame below
    // builds the layer.
    LoginManager::status = LoginStatus::SERVICE_LIST;
    Misc::addInfoDialog("load_ver");
    h().runFrames(1);
    auto line = std::dynamic_pointer_cast<ServiceList>(h().currentScreen()->getChildByName("ServiceList"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->serverLine->text(), Config::serverName);
    EXPECT_EQ(line->serverLine->fontSize(), 30);
    EXPECT_EQ(line->serverLine->colour(), 0xFFFFFFu);
    EXPECT_EQ(line->warning->text(), ServiceList::warningText(Misc::lang("game_warning")));
    EXPECT_EQ(line->warning->fontSize(), 18);
    EXPECT_EQ(line->warning->colour(), 0xFFFF00u);

    int entered = 0;
    h().game()->container->addEventListener(R::API_ACTION_ENTERGAME, [&](engine::Event&) { ++entered; });
    ASSERT_TRUE(h().tapOn("tx_btnenter"));
    // No frame has run since the tap, so the event is sent from within the tap.
    EXPECT_EQ(entered, 1);
    // The tap only marks the layer as dead. The next frame takes it off the screen, while the
    // pointer held here keeps the object readable.
    EXPECT_TRUE(line->die);
    h().runFrames(1);
    EXPECT_EQ(h().currentScreen()->getChildByName("ServiceList"), nullptr);
}
