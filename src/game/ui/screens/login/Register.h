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

// The registration layer: a new account at the game's account platform from a name, a password given
// twice, an e-mail address and the ticked user agreement. The new account's id becomes the partner
// user id and the player goes straight to the server line.
class Register : public GameScreen {
public:
    static constexpr int kMaxChars = 21;
    static constexpr int kMaxEmailChars = 25;
    // An account name measures 4 to 14 (a character above U+00FF counts 2).
    static constexpr int kMinName = 4, kMaxName = 14;
    static constexpr int kMinPassword = 6;
    // The fields stand one under the other, this far apart.
    static constexpr float kFieldStep = 72;

    std::shared_ptr<const PageLayout::Page> registerPageLayout;
    std::shared_ptr<engine::TextInput> txtUserName;
    std::shared_ptr<engine::TextInput> txtPassWord;
    std::shared_ptr<engine::TextInput> txtConfirm;
    std::shared_ptr<engine::TextInput> txtEmail;
    bool agreement = false;
    std::shared_ptr<engine::Image> selectIcon;
    std::string txtName, txtPass, confirm, email;

    Register();
    ~Register() override;
    static std::shared_ptr<Register> create();

    void dispose() override;

    // The whole address: [A-Za-z0-9_.-]+ "@", one or more labels of [A-Za-z0-9-]+ each followed by
    // ".", then at least two letters or digits.
    static bool isEmail(std::string_view text);

private:
    void onAdded();
    void toggleAgreement();
    void openAgreement();
    void gotoLogin();
    void registerRequest();
    void registerCall(const URLRequestOperation& op);
    void refuse(const std::string& message);
    void end();

    NativeFields fields_;
    engine::ListenerId addedListener_ = 0;
};
