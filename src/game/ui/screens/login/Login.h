#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/Image.h"
#include "ui/NativeFields.h"
#include "ui/screens/GameScreen.h"
#include "utils/ResetRegistry.h"

class URLRequestOperation;
class UIButton;
class VersionsModel;

// The sign-in layer of the game's own accounts. The first one of a run compares the embedded version
// file with the server's (offering or forcing a client update, and marking the tables the server has
// newer copies of); then it signs in at once with the remembered account when automatic sign-in is on,
// or lays out its form: account name, password, remember box, automatic sign-in box, sign-in button
// and the link to the registration layer. A successful sign-in moves on to the server line.
class Login : public GameScreen {
public:
    // The embedded version file, under the asset folder.
    static constexpr std::string_view Vertion = "version.xml";
    // Set when the server says the account does not exist: the layer then lays out its form.
    static inline bool loginLost = false;

    // The account name and password the fields take, in characters.
    static constexpr int kMaxChars = 21;
    // What the password field shows for a remembered password (never sent).
    static constexpr std::string_view kPlaceholder = "00000000";

    bool initLayout = false;
    bool isKeepPwd = false;
    bool isAILogin = false;
    struct LocalInfo {
        std::string userName;
        std::string pwd;  // the password's digest
    };
    LocalInfo localInfo;
    int pwdChangeNum = 1;
    std::shared_ptr<engine::TextInput> txtUserName;
    std::shared_ptr<engine::TextInput> txtPassWord;

    Login();
    ~Login() override;
    static std::shared_ptr<Login> create();

    int update() override;
    void dispose() override;

    // Version texts compare unit by unit as texts, never as numbers: 0.92 > 0.91, but
    // 0.9.10.0 < 0.9.3.6 and 0.100 < 0.91; the empty text is below every other.
    static bool versionLess(std::string_view a, std::string_view b);
    // Raises the refresh flag of every table whose version on the server is greater.
    static void raiseTableFlags(const VersionsModel& local, const VersionsModel& server);

    // Text without white space at either end.
    static std::string trimWhite(std::string_view text);

private:
    void onAdded();
    void getVersionsCall(const URLRequestOperation& op);
    void updateGame();
    void checkUser();
    void layout();
    void toggleKeepPwd();
    void toggleAILogin();
    void gotoRegister();
    void checkLoginInfo();
    void sendLogin(bool automatic);
    void loginCall(const URLRequestOperation& op);
    void refuse(const std::string& message);
    void end();

    NativeFields fields_;
    std::shared_ptr<engine::Image> keepTick_;
    std::shared_ptr<engine::Image> aiTick_;
    engine::ListenerId addedListener_ = 0;
    // Lives as long as the automatic sign-in's answer handler: when it is gone without a success, the
    // server refused and the form is laid out.
    std::weak_ptr<bool> autoLogin_;
    bool autoPending_ = false;
    // The same for the version answer: one that failed (its notice is shown) does not keep the
    // player from signing in.
    std::weak_ptr<bool> versionAnswer_;
    bool versionPending_ = false;
    bool signedIn_ = false;
};

inline const bool kLoginReset = ResetRegistry::atFresh("Login", [] { Login::loginLost = false; });
