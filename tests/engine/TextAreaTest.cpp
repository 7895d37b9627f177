#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Quad.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextArea.h"
#include "engine/TextInput.h"
#include "engine/TextInputSdl.h"
#include "support/TestStage.h"

using namespace engine;
using testing_support::TestStage;
using K = TextArea::Key;

namespace {

TextFormat format() {
    TextFormat f;
    f.size = 12;
    f.colour = 0xE6E6E6;
    return f;
}

// A pane of 285 x 380 on the stage, its own layer so it can be hidden.
struct Pane {
    TestStage ts;
    std::shared_ptr<Sprite> layer = Sprite::create();
    std::shared_ptr<TextArea> area = TextArea::create(285, 380, format());
    int changes = 0;
    Pane() {
        layer->setPosition(100, 100);
        layer->addChild(area);
        ts.stage().addChild(layer);
        area->onChange.connect([this] { ++changes; });
    }
    ~Pane() { area->blur(); }
    // The stage point of a text offset (the middle of its caret place).
    Point at(std::size_t offset) {
        const auto keepA = area->anchor(), keepC = area->caret();
        area->setSelection(offset, offset);
        const Point p = area->localToGlobal(area->caretPoint());
        area->setSelection(keepA, keepC);
        return {p.x + 0.5f, p.y + 6};
    }
};

// Line starts of a fresh layout of the same text: what any edit must arrive at.
std::vector<std::size_t> freshStarts(const std::string& text) {
    auto a = TextArea::create(285, 380, format());
    a->setText(text);
    std::vector<std::size_t> out;
    for (int i = 0; i < a->numLines(); ++i) out.push_back(a->lineStart(i));
    return out;
}

std::vector<std::size_t> startsOf(const TextArea& a) {
    std::vector<std::size_t> out;
    for (int i = 0; i < a.numLines(); ++i) out.push_back(a.lineStart(i));
    return out;
}

}  // namespace

TEST(TextArea, KeysEditAtTheCaretCharacterByCharacter) {
    struct Case {
        const char* what;
        std::string start;
        std::size_t anchor, caret;
        std::vector<std::pair<K, bool>> keys;
        std::string typed;  // typed after the keys
        std::string text;
        std::size_t caretAfter;
    };
    const std::string sun = "\xE5\xAD\x99";  // 孙, three bytes
    const Case cases[] = {
        {"backspace takes a whole character", "a" + sun, 4, 4, {{K::Backspace, false}}, "", "a", 1},
        {"delete at the end does nothing", "ab", 2, 2, {{K::Delete, false}}, "", "ab", 2},
        {"left steps over a character", "a" + sun + "b", 5, 5, {{K::Left, false}, {K::Left, false}}, "x", "ax" + sun + "b", 2},
        {"right then delete", sun + "ab", 0, 0, {{K::Right, false}, {K::Delete, false}}, "", sun + "b", 3},
        {"shift left selects, typing replaces", "hello", 5, 5, {{K::Left, true}, {K::Left, true}}, "p!", "help!", 5},
        {"left collapses a selection to its start", "hello", 1, 4, {{K::Left, false}}, "_", "h_ello", 2},
        {"select all and backspace", "one\ntwo", 3, 3, {{K::SelectAll, false}, {K::Backspace, false}}, "", "", 0},
        {"enter starts a new line", "ab", 1, 1, {{K::Enter, false}}, "", "a\nb", 2},
        {"home and end of a line", "ab\ncd", 4, 4, {{K::Home, false}}, ">", "ab\n>cd", 4},
        {"end then type", "ab\ncd", 0, 0, {{K::End, false}}, "!", "ab!\ncd", 3},
        {"up and down between lines", "abc\nabc", 6, 6, {{K::Up, false}}, "|", "ab|c\nabc", 3},
        {"down from the last line goes to the end", "abc", 1, 1, {{K::Down, false}}, "!", "abc!", 4},
    };
    for (const auto& c : cases) {
        Pane p;
        p.area->setText(c.start);
        p.area->focus();
        p.area->setSelection(c.anchor, c.caret);
        for (auto [k, shift] : c.keys) p.area->playerKey(k, shift);
        if (!c.typed.empty()) p.area->playerInsert(c.typed);
        EXPECT_EQ(p.area->text(), c.text) << c.what;
        EXPECT_EQ(p.area->caret(), c.caretAfter) << c.what;
    }
}

TEST(TextArea, TypedTextIsMadeSafe) {
    Pane p;
    p.area->focus();
    p.area->playerInsert("a\r\nb\rc\x01\x7F\td\xFF");
    EXPECT_EQ(p.area->text(), "a\nb\nc\td\xEF\xBF\xBD");
    EXPECT_EQ(p.area->numLines(), 3);
    EXPECT_EQ(p.changes, 1);
    // The program's own writes raise no change signal and leave the caret.
    const auto caret = p.area->caret();
    p.area->appendText(" tail");
    EXPECT_EQ(p.changes, 1);
    EXPECT_EQ(p.area->caret(), caret);
}

TEST(TextArea, CopyCutAndPasteKeepToTheSelection) {
    Pane p;
    p.area->setText("copy me please");
    p.area->focus();
    EXPECT_FALSE(p.area->playerKey(K::Copy));  // nothing selected
    p.area->setSelection(5, 7);
    EXPECT_EQ(p.area->selectedText(), "me");
    EXPECT_TRUE(p.area->playerKey(K::Cut));
    EXPECT_EQ(p.area->text(), "copy  please");
    p.area->setSelection(12, 12);
    p.area->playerKey(K::Paste);
    EXPECT_EQ(p.area->text(), "copy  pleaseme");
    // Read-only: copying still works, nothing else changes the text.
    p.area->setEditable(false);
    p.area->setSelection(0, 4);
    EXPECT_TRUE(p.area->playerKey(K::Copy));
    for (K k : {K::Cut, K::Paste, K::Backspace, K::Delete, K::Enter}) p.area->playerKey(k);
    p.area->playerInsert("x");
    EXPECT_EQ(p.area->text(), "copy  pleaseme");
    p.area->setEditable(true);
    p.area->setSelection(0, 0);
    p.area->playerKey(K::Paste);
    EXPECT_EQ(p.area->text(), "copycopy  pleaseme");
}

TEST(TextArea, ALimitCountsCharactersAndKeepsWhatFits) {
    Pane p;
    p.area->focus();
    p.area->setMaxChars(5);
    p.area->playerInsert("悟空");
    p.area->playerInsert("八戒沙僧");  // only three more fit
    EXPECT_EQ(p.area->text(), "悟空八戒沙");
    EXPECT_EQ(p.changes, 2);
    p.area->playerInsert("x");
    p.area->playerKey(K::Enter);  // a line break is a character too
    EXPECT_EQ(p.area->text(), "悟空八戒沙");
    EXPECT_EQ(p.changes, 2);
    // Typing over a selection frees what it replaces.
    p.area->setSelection(0, 6);  // "悟空"
    p.area->playerInsert("abc");
    EXPECT_EQ(p.area->text(), "ab八戒沙");
    p.area->playerKey(K::Backspace);
    p.area->playerInsert("\n");
    EXPECT_EQ(TextInput::characterCount(p.area->text()), 5u);
    // The program is not limited.
    p.area->setText("0123456789");
    EXPECT_EQ(p.area->text(), "0123456789");
    p.area->setMaxChars(0);
    p.area->playerInsert("!");
    EXPECT_EQ(p.area->text(), "0123456789!");
}

TEST(TextArea, WrappingAfterEditsIsTheWrappingOfTheWholeText) {
    Pane p;
    std::string longLine;
    for (int i = 0; i < 40; ++i) longLine += "word" + std::to_string(i) + " ";
    p.area->setText("head\n" + longLine + "\ntail");
    ASSERT_GE(p.area->numLines(), 5);
    p.area->focus();
    // Edits in the middle of the wrapped paragraph, across paragraphs, and at the ends.
    p.area->setSelection(20, 20);
    p.area->playerInsert("inserted words that push the rest along ");
    EXPECT_EQ(startsOf(*p.area), freshStarts(p.area->text()));
    p.area->setSelection(2, 30);  // from the first paragraph into the second
    p.area->playerKey(K::Backspace);
    EXPECT_EQ(startsOf(*p.area), freshStarts(p.area->text()));
    p.area->setSelection(p.area->text().size(), p.area->text().size());
    p.area->playerInsert("\n\n" + longLine);
    p.area->appendText("\n孙悟空孙悟空孙悟空孙悟空孙悟空孙悟空孙悟空孙悟空孙悟空孙悟空孙悟空孙悟空孙悟空孙悟空");
    EXPECT_EQ(startsOf(*p.area), freshStarts(p.area->text()));
    // Taking lines off the front keeps the rest in place and moves the caret with its text.
    const std::string text = p.area->text();
    p.area->setSelection(text.size() - 3, text.size() - 3);
    const std::size_t second = p.area->lineStart(2);
    p.area->removeFirstLines(2);
    EXPECT_EQ(p.area->text(), text.substr(second));
    EXPECT_EQ(p.area->caret(), text.size() - 3 - second);
    p.area->removeFirstLines(10000);
    EXPECT_EQ(p.area->numLines(), 1);
}

TEST(TextArea, ClickPlacesTheCaretDragSelectsAndScrollsWithIt) {
    Pane p;
    std::string text;
    for (int i = 0; i < 60; ++i) text += "row " + std::to_string(i) + "\n";
    text += "last";
    p.area->setText(text);
    p.area->setScrollV(1);
    EXPECT_FALSE(p.area->focused());
    const std::size_t row2 = text.find("row 2");
    p.ts.press(p.at(row2 + 2));
    EXPECT_TRUE(p.area->focused());
    EXPECT_EQ(p.area->caret(), row2 + 2);
    p.ts.move(p.at(row2 + 5));
    p.ts.release(p.at(row2 + 5));
    EXPECT_EQ(p.area->selectedText(), "w 2");
    // A drag below the pane moves the caret down a line at a time and the view follows it.
    const int before = p.area->scrollV();
    p.ts.press(p.at(row2));
    for (int i = 0; i < 5; ++i) p.ts.move({150, 100 + 380 + 20});
    p.ts.release({150, 100 + 380 + 20});
    EXPECT_GT(p.area->scrollV(), before);
    EXPECT_EQ(p.area->selectedText().substr(0, 5), "row 2");
    // Past the end of a line the caret stops at its end.
    p.area->setScrollV(1);
    p.ts.tap({100 + 280, p.at(row2).y});
    EXPECT_EQ(p.area->caret(), row2 + 5);
}

TEST(TextArea, InputReachesItOnlyWhileFocusedAndShown) {
    Pane p;
    auto game = Quad::create(50, 50);
    game->setPosition(500, 900);
    p.ts.stage().addChild(game);
    EXPECT_FALSE(p.area->takesInput());
    p.ts.tap({150, 150});
    EXPECT_TRUE(p.area->takesInput());
    p.layer->setVisible(false);
    EXPECT_FALSE(p.area->takesInput());
    p.layer->setVisible(true);
    // A touch on anything else gives the keys back to the game.
    p.ts.tap({520, 920});
    EXPECT_FALSE(p.area->focused());
    // So does a single-line field taking the focus, and the other way round.
    auto field = TextInput::create(100, 30);
    p.ts.stage().addChild(field);
    p.area->focus();
    field->focus();
    EXPECT_FALSE(p.area->focused());
    p.area->focus();
    EXPECT_FALSE(field->focused());
    p.area->removeFromParent(false);
    EXPECT_FALSE(p.area->focused());
}

TEST(TextArea, SdlTextAndKeysReachTheShownFocusedPane) {
    Pane p;
    TextInputSdl sdl(p.ts.app());
    if (!TextInputSdl::pushPlatformEvent(TextInputSdl::PlatformEvent::Text, "lost")) GTEST_SKIP() << "no SDL event queue";
    EXPECT_EQ(p.area->text(), "");
    p.ts.tap({150, 150});
    EXPECT_TRUE(TextInputSdl::active());
    TextInputSdl::pushPlatformEvent(TextInputSdl::PlatformEvent::Composition, "sun");
    EXPECT_EQ(p.area->text(), "");
    EXPECT_EQ(p.area->shownText(), "");  // the field shows it, the text lacks it
    TextInputSdl::pushPlatformEvent(TextInputSdl::PlatformEvent::Text, "孙悟空");
    TextInputSdl::pushEditKey(K::Enter);
    TextInputSdl::pushPlatformEvent(TextInputSdl::PlatformEvent::Text, "abc");
    TextInputSdl::pushEditKey(K::Left, true);
    TextInputSdl::pushEditKey(K::Copy);
    TextInputSdl::pushEditKey(K::Home);
    TextInputSdl::pushEditKey(K::Paste);
    TextInputSdl::pushPlatformEvent(TextInputSdl::PlatformEvent::Backspace);
    EXPECT_EQ(p.area->text(), "孙悟空\nabc");
    TextInputSdl::pushEditKey(K::SelectAll);
    EXPECT_EQ(p.area->selectedText(), "孙悟空\nabc");
    // Hidden, it hears nothing.
    p.layer->setVisible(false);
    TextInputSdl::pushPlatformEvent(TextInputSdl::PlatformEvent::Text, "x");
    TextInputSdl::pushEditKey(K::Backspace);
    EXPECT_EQ(p.area->text(), "孙悟空\nabc");
    p.area->blur();
    EXPECT_FALSE(TextInputSdl::active());
    p.ts.runFrames(1);  // the application drains the queued events
}
