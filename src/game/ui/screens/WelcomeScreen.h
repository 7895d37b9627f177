#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Image.h"
#include "manager/PageLayout.h"
#include "ui/NativeFields.h"
#include "ui/screens/GameScreen.h"

class URLRequestOperation;

// The create-player screen, for an account that has no player yet: a nickname (a random one is
// offered, the dice draws another) and one of three races. The accepted choice goes to the server,
// whose answer is a login answer that the game root takes over.
class WelcomeScreen : public GameScreen {
public:
    // The nickname field takes this many characters; an accepted name measures 4 to 14 (a character
    // above U+00FF counts 2).
    static constexpr int kMaxChars = 14;
    static constexpr int kMinName = 4, kMaxName = 14;
    // Where the hint about a space in the name stands.
    static constexpr int kSpaceHintY = 238;

    std::shared_ptr<engine::TextInput> textInput;
    std::shared_ptr<const PageLayout::Page> layoutInfo;
    std::shared_ptr<engine::Image> selectImgHumanBg;
    std::shared_ptr<engine::Image> selectImgGoblinBg;
    std::shared_ptr<engine::Image> selectImgGodBg;
    std::shared_ptr<engine::Image> selectIcon;

    // Loads the random names anew.
    WelcomeScreen();
    ~WelcomeScreen() override;
    static std::shared_ptr<WelcomeScreen> create();

    // The chosen race; setting it also sets the player record's race.
    const std::string& race() const { return _race; }
    void setRace(std::string_view value);

    void dispose() override;

    // The checks of the enter button, in order: the key of the refusal's hint ("" when accepted) and
    // the name as it would be sent.
    struct Check {
        std::string refusal;
        std::string name;
    };
    static Check checkName(std::string_view fieldText, std::string_view race);

private:
    void onAdded();
    void selectRace(const std::string& spotName);
    void gameStart();
    void creatCall(const URLRequestOperation& op);

    std::string _race;
    NativeFields fields_;
    engine::ListenerId addedListener_ = 0;
};
