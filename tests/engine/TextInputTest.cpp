/*
 * Drives two single-line fields on a test stage in three ways: direct player edits, taps, and
 * platform events pushed through the SDL bridge. Edits by the player obey the character limit and
 * raise the change signal, while text set by the program does neither. Focus is shared by all
 * fields, so giving it to one takes it from the other, and it decides where platform events go.
 */
#include "engine/TextInput.h"
#include "engine/TextInputSdl.h"
#include "support/TestStage.h"

#include <gtest/gtest.h>


using namespace engine;
using testing_support::TestStage;

namespace {

// The stage is declared first and so destroyed last, after the form has let go of its fields.
struct Form {
    TestStage t;
    std::shared_ptr<TextInput> name = TextInput::create(300, 40);
    std::shared_ptr<TextInput> pass = TextInput::create(300, 40);
    int nameChanges = 0;

    Form() {
        name->setPosition(170, 400);
        name->setName("txtUserName");
        name->setMaxChars(5);
        pass->setPosition(170, 460);
        pass->setPassword(true);
        t.stage().addChild(name);
        t.stage().addChild(pass);
        name->onChange.connect([this] { ++nameChanges; });
    }
    // Runs before any member is destroyed, so the stage and the counter used by the signal handler
    // still exist while the fields are disposed.
    ~Form() {
        name->dispose();
        pass->dispose();
    }
};

}  // namespace

TEST(TextInput, PlayerEditsSignalButProgramTextDoesNot) {
    Form f;
    // Eight characters pass although the limit is five.
    f.name->setText("程序设的名字很长");  // not limited, not signalled
    EXPECT_EQ(f.nameChanges, 0);
    EXPECT_EQ(f.name->text(), "程序设的名字很长");
    f.name->setText("");

    f.name->playerInsert("孙悟");
    // Two characters are present, so three of these four fit. The part that fits counts as one
    // edit and one signal.
    f.name->playerInsert("空abc");  // five characters at most: "孙悟空ab"
    EXPECT_EQ(f.name->text(), "孙悟空ab");
    EXPECT_EQ(f.nameChanges, 2);
    f.name->playerInsert("x");  // full: no edit, no signal
    EXPECT_EQ(f.nameChanges, 2);
    // Removes b, a and then the three bytes of 空, each with its own signal: 2 + 3 = 5.
    f.name->playerBackspace();
    f.name->playerBackspace();
    f.name->playerBackspace();  // a whole character, never half of one
    EXPECT_EQ(f.name->text(), "孙悟");
    EXPECT_EQ(f.nameChanges, 5);
    // The line break is dropped and the text around it kept.
    f.name->playerInsert("a\nb");
    EXPECT_EQ(f.name->text(), "孙悟ab");

    f.name->setEditable(false);
    f.name->playerInsert("z");
    f.name->playerBackspace();
    EXPECT_EQ(f.name->text(), "孙悟ab");
    // Eight bytes, but four characters: the limit and the count go by characters.
    EXPECT_EQ(TextInput::characterCount("孙悟ab"), 4u);
}

TEST(TextInput, PasswordIsMaskedAndMarkupShownAsTyped) {
    Form f;
    f.pass->playerInsert("密码pw");
    EXPECT_EQ(f.pass->text(), "密码pw");
    // One star for each character, not for each of the eight bytes.
    EXPECT_EQ(f.pass->field().text(), "****");
    f.name->playerInsert("<b>");
    EXPECT_EQ(f.name->field().layout().lineTexts(), (std::vector<std::string>{"<b>"}));
}

TEST(TextInput, TapFocusesAndHideBlurs) {
    Form f;
    EXPECT_FALSE(f.name->focused());
    // The name field covers y 400 to 440 and the password field 460 to 500, so 420 and 480 each
    // hit one of them.
    f.t.tap({200, 420});
    EXPECT_TRUE(f.name->focused());
    f.t.tap({200, 480});
    EXPECT_TRUE(f.pass->focused());
    EXPECT_FALSE(f.name->focused());  // one focus at a time
    f.pass->hide();
    EXPECT_FALSE(f.pass->focused());
    EXPECT_EQ(TextInput::focusedInput(), nullptr);
    f.t.tap({200, 480});
    EXPECT_FALSE(f.pass->focused());  // a hidden field takes no touch
}

TEST(TextInput, SdlTextEventsReachTheFocusedField) {
    Form f;
    using Kind = TextInputSdl::PlatformEvent;
    // Must exist before the first push, since it is what carries platform events to the focused
    // field.
    TextInputSdl sdl(f.t.app());
    if (!TextInputSdl::pushPlatformEvent(Kind::Text, "lost")) GTEST_SKIP() << "no SDL event queue";
    EXPECT_EQ(f.name->text(), "");  // nothing focused: ignored
    f.name->focus();
    EXPECT_TRUE(TextInputSdl::active());
    TextInputSdl::pushPlatformEvent(Kind::Composition, "sun");
    EXPECT_EQ(f.name->text(), "");  // composing is not text yet
    TextInputSdl::pushPlatformEvent(Kind::Text, "孙");
    TextInputSdl::pushPlatformEvent(Kind::Backspace);
    TextInputSdl::pushPlatformEvent(Kind::Text, "悟空");
    EXPECT_EQ(f.name->text(), "悟空");
    // One signal each for 孙, the backspace and 悟空, which arrives as a single insert; the
    // composition raised none.
    EXPECT_EQ(f.nameChanges, 3);
    f.name->blur();
    EXPECT_FALSE(TextInputSdl::active());
    f.t.runFrames(1);  // the application drains the queued events
}
