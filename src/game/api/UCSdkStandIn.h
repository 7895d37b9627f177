#pragma once
#include <deque>
#include <memory>
#include <string>

#include "api/StoreSdkStandIn.h"
#include "utils/ResetRegistry.h"

// Our stand-in for the UC store's game SDK (the store's native library does not exist here). It takes
// the calls the UC adapter makes and answers on its callback channel like the store: initialisation,
// the store's sign-in view (a store account, or a game account checked by the game's own handler),
// payment, the floating button, the user centre, logout and exit. One per process, as a native
// library is.
class UCSdkStandIn : public StoreSdkStandIn {
public:
    // Report kinds of the callback channel.
    enum Callback { INIT = 1, LOGIN, LOGOUT, PAY, EXIT, FLOAT_MENU, USER_CENTER, SDK_VIEW_CLOSED };
    // Status codes.
    static constexpr int SUCCESS = 0;
    static constexpr int FAIL = -1;
    static constexpr int NO_INIT = -2;
    static constexpr int LOGIN_VIEW_CLOSED = -3;   // the player closed the sign-in view
    static constexpr int PAY_VIEW_CLOSED = -4;     // the player left the payment view
    static constexpr int EXIT_CONTINUE = -5;       // the player chose to go on playing
    static constexpr int GAME_USER_AUTH_FAIL = -6; // the game refused a game account
    static constexpr int VIEW_OPENED = 1;          // FLOAT_MENU: the button's menu opened (0: closed)

    enum class Orientation { Portrait, Landscape };
    enum class LoginFace { Widget, Full };

    // What the game's handler answers for a game account typed into the sign-in view.
    struct GameUserLoginResult {
        int status = GAME_USER_AUTH_FAIL;
        std::string sid;
    };
    // The game-account sign-in interface the game implements.
    class GameUserLogin {
    public:
        virtual ~GameUserLogin() = default;
        virtual GameUserLoginResult process(const std::string& account, const std::string& password) = 0;
    };

    static UCSdkStandIn& get();

    // ---- The SDK's operations
    void setLogLevel(int level);
    void setOrientation(Orientation o);
    void setLoginUISwitch(LoginFace face);
    void initSDK(bool debugMode, int logLevel, int gameId, int cpId, int serverId, const std::string& serverName,
                 bool enablePayHistory, bool enableLogout);
    // Opens the sign-in view (a second call while it is open is ignored, as the store's view is one).
    void login(bool enableGameAccount, const std::string& account, std::shared_ptr<GameUserLogin> gameUserLogin);
    // The session id of the signed-in store user; empty when nobody is signed in.
    std::string getSid() const { return sid_; }
    void createFloatButton();
    void showFloatButton(float x, float y, bool visible);
    void hideFloatButton();
    void destroyFloatButton();
    void logout();
    void submitExtendData(const std::string& type, const std::string& data);
    void pay(bool allowContinuousPay, double amount, int serverId, const std::string& roleId,
             const std::string& roleName, const std::string& grade, const std::string& customInfo);
    void enterUserCenter();
    void exitSDK();
    void release();

    // ---- The store's side, scripted by tests or played by the store
    // A new session id for one sign-in: a 36-character identifier (8-4-4-4-12 hex) and six digits.
    // Ids given to nextSessionIds are handed out first.
    std::string newSessionId();
    std::deque<std::string> nextSessionIds;
    // The player types a game account into the open sign-in view: the game's handler decides. On
    // success the view closes and the sign-in is reported; on refusal the view stays open. Gives the
    // handler's status (NO_INIT when no view is open).
    int signInWithGameAccount(const std::string& account, const std::string& password);
    // The player taps the floating button (its menu opens) or closes the menu.
    void tapFloatButton(bool open = true);

    bool initialised() const { return initialised_; }
    bool floatButtonCreated() const { return floatCreated_; }
    bool floatButtonShown() const { return floatShown_; }
    float floatButtonX() const { return floatX_; }
    float floatButtonY() const { return floatY_; }
    bool released() const { return released_; }
    // The last role data submitted.
    const std::string& roleData() const { return roleData_; }

    void clear() override;

private:
    UCSdkStandIn() = default;
    void signedIn(std::string sid);

    bool initialised_ = false;
    bool floatCreated_ = false;
    bool floatShown_ = false;
    bool released_ = false;
    float floatX_ = 0, floatY_ = 0;
    std::string sid_;
    std::string roleData_;
    std::shared_ptr<GameUserLogin> gameUserLogin_;
    int payCount_ = 0;
};

inline const bool kUCSdkStandInReset = ResetRegistry::atFresh("UCSdkStandIn", [] { UCSdkStandIn::get().clear(); });
