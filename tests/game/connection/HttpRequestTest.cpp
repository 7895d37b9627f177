/*
 * Sends requests through the static HttpRequest interface to a fake client and checks three
 * things: the exact text that goes out, the callback or event each answer leads to, and the
 * loading counter and dialog. Nothing is answered by itself: a test supplies the answer or failure
 * and moves the clock, so each step between send and result can be checked. The configuration, the
 * signing key, the counter and the hooks are static, so tests set what they depend on before they
 * send. The closing test repeats the dialog checks in a running game, where answers arrive through
 * the frame loop.
 */
#include "connection/HttpRequest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/MainData.h"
#include "engine/Base64.h"
#include "manager/R.h"
#include "support/GameHarness.h"
#include "support/RequestTestEnv.h"
#include "ui/GameObject.h"
#include "ui/screens/GameScreen.h"
#include "ui/screens/ScreenRegistry.h"
#include "utils/DebugManager.h"
#include "utils/EventManager.h"
#include "utils/LangManager.h"
#include "utils/ResetRegistry.h"

namespace {

using engine::Json;
using testing_support::RequestTestEnv;
using Bus = testing_support::BusEvent;
using Events = std::vector<Bus>;

// The counters are fixture members, so each test starts with them at zero, but within a test they
// add up over several sends unless the test resets them.
class HttpRequestTest : public RequestTestEnv {
protected:
    // A callback that counts its calls and keeps the last operation's answer.
    HttpRequest::Callback counting() {
        // The lambda captures the fixture pointer, so the callback must not run after the test
        // object is gone. lastData and lastWasXml are overwritten on each call, while lastXmlRoot
        // keeps its earlier value when an answer carries no XML.
        return [this](const URLRequestOperation& op) {
            ++calls;
            lastData = op.data();
            lastWasXml = op.isXml();
            if (op.xml()) lastXmlRoot = op.xml()->root().name();
        };
    }
    int calls = 0;
    Json lastData;
    bool lastWasXml = false;
    std::string lastXmlRoot;
};

// The login request before any token is known; its values, Base64 and digest are worked out by hand:
// Base64("login") = bG9naW4=, Base64("json") = anNvbg==, Base64("2") = Mg==,
// Base64("1700000000000") = MTcwMDAwMDAwMDAwMA==, and sig = md5hex(md5hex(key) + signed text).
Json loginExample() {
    // The time has 13 digits, far beyond a 32-bit integer's limit of 2147483647, so it is written
    // as a 64-bit literal. There is no sig here: send adds it.
    return Json{{"action", "login"}, {"format", "json"}, {"partner_id", "2"},
                {"partner_user_id", ""}, {"time", 1700000000000LL}, {"token", ""}};
}
// The text that gets signed holds the keys in alphabetical order with Base64 values and without a
// sig. An empty value keeps its key and the equals sign, so dropping empty parameters would change
// the digest.
constexpr const char* kLoginSigned =
    "action=bG9naW4=&format=anNvbg==&partner_id=Mg==&partner_user_id=&time=MTcwMDAwMDAwMDAwMA==&token=";

}  // namespace

TEST_F(HttpRequestTest, SignsTheLoginExampleAsWorkedOutByHand) {
    Json encoded = loginExample();
    // encodeParams rewrites its argument in place, so this test encodes a local copy and gives
    // send a fresh, unencoded set. Passing the encoded one would encode the values twice.
    HttpRequest::encodeParams(encoded);
    EXPECT_EQ(HttpRequest::signedText(encoded), kLoginSigned);

    HttpRequest::send("user", loginExample(), counting());
    // ASSERT ends the test here if nothing was sent, because the next lines dereference the
    // pointer.
    ASSERT_NE(http().last(), nullptr);
    // `sig` stands in its sorted place, between partner_user_id and time; the empty token is "token=".
    const std::string body =
        "action=bG9naW4=&format=anNvbg==&partner_id=Mg==&partner_user_id=&sig=d9763b516b8f7281d15247021eb7dc23"
        "&time=MTcwMDAwMDAwMDAwMA==&token=";
    EXPECT_EQ(http().last()->body, body);
    EXPECT_EQ(http().last()->method, engine::HttpMethod::Get);
    // A GET request carries the same text twice, in the body and after the question mark in the
    // URL, so the two must agree character for character.
    EXPECT_EQ(http().last()->url, std::string(kApiUrl) + "user?" + body);

    // Once the login answer's key is known it signs instead of the default key.
    MainData::md5_key = "0123456789abcdef0123456789abcdef";
    HttpRequest::send("user", loginExample(), counting());
    // The parameters are the same as before, so the changed digest comes from the key alone. It
    // also shows that the key is read at each send and not kept from the first one.
    EXPECT_EQ(decodeParams(http().last()->body)["sig"], "cfd1c0e493b37f694172ce84318ad9ef");

    // And the default key again after the key is cleared (the relogin reset).
    MainData::md5_key.clear();
    // An empty md5_key means the default key, so clearing it must bring back exactly the first
    // digest.
    HttpRequest::send("user", loginExample(), counting());
    EXPECT_EQ(decodeParams(http().last()->body)["sig"], "d9763b516b8f7281d15247021eb7dc23");
}

TEST_F(HttpRequestTest, MissingValuesTravelAsNullNumbersAsDigitsAndACallersSigIsReplaced) {
    // Worked out by hand: Base64("set_team2") = c2V0X3RlYW0y, Base64("5") = NQ==, Base64("null") = bnVsbA==,
    // Base64("tok123") = dG9rMTIz.
    HttpRequest::send("user", Json{{"action", "set_team2"}, {"format", "json"}, {"token", "tok123"}, {"team", nullptr},
                                   {"count", 5}, {"sig", "mine"}});
    // The null team becomes the word null and is then encoded, while the count 5 becomes the digit
    // text "5" and then NQ==. The caller's "mine" is gone, and the computed sig sits between
    // format and team, so the keys are sorted after sig is added.
    EXPECT_EQ(http().last()->body,
              "action=c2V0X3RlYW0y&count=NQ==&format=anNvbg==&sig=46f020c9f17ccc92aacfbd6381652a89&team=bnVsbA=="
              "&token=dG9rMTIz");

    // Base64's "+", "/" and "=" travel as they are: Base64("测试") = 5rWL6K+V.
    HttpRequest::send("user", Json{{"format", "json"}, {"token", ""}, {"name", "测试"}});
    // In sorted order name falls between format and sig, so an ampersand on both sides proves that
    // the whole value was matched. A plus sign turned into a percent escape would make the search
    // fail.
    EXPECT_NE(http().last()->body.find("&name=5rWL6K+V&"), std::string::npos) << http().last()->body;
}

TEST_F(HttpRequestTest, XmlPathAndUnsignedBuildsSendPlainValues) {
    // This request goes out while Config::sign has not yet been switched off, so it is the xml
    // path itself that leaves out both the encoding and the sig.
    HttpRequest::send("xml", Json{{"format", "xml"}, {"token", ""}, {"action", "ver"}});
    EXPECT_EQ(http().last()->body, "action=ver&format=xml&token=");

    Config::sign = false;
    // With signing off, sig is an ordinary parameter: the caller's value is kept, where a signed
    // build would replace it.
    HttpRequest::send("platform", Json{{"format", "json"}, {"token", ""}, {"action", "register"}, {"sig", "own"}},
                      nullptr, "POST");
    EXPECT_EQ(http().last()->body, "action=register&format=json&sig=own&token=");
    EXPECT_EQ(http().last()->method, engine::HttpMethod::Post);
    // A POST keeps its parameters in the body, so the URL ends at the path without a question
    // mark.
    EXPECT_EQ(http().last()->url, std::string(kApiUrl) + "platform");
}

TEST_F(HttpRequestTest, ThreeCountedRequestsShowOneLoadingDialogAfterTheDelay) {
    auto screen = std::make_shared<GameObject>();
    int dialogsMade = 0;
    std::function<void()> giveUp;
    HttpRequest::currentScreen = [screen] { return screen; };
    // The hook holds references to dialogsMade and giveUp, which live on this test's stack, so it
    // must not be called once the test has returned. Keeping onGiveUp lets the test trigger it
    // later without a real dialog.
    HttpRequest::makeLoadDialog = [&](std::function<void()> onGiveUp) {
        ++dialogsMade;
        giveUp = std::move(onGiveUp);
        auto d = std::make_shared<GameObject>();
        d->name = std::string(HttpRequest::kLoadDialogName);
        return d;
    };

    HttpRequest::send("user", Json{{"format", "json"}, {"action", "a"}}, counting());
    // The gap spreads the delayed checks: with a delay of 200 ms, the first request is due at 200
    // ms and the other two at 250 ms.
    advance(50);
    HttpRequest::send("user", Json{{"format", "json"}, {"action", "b"}}, counting());
    HttpRequest::send("user", Json{{"format", "json"}, {"action", "c"}}, counting());
    // The counter and the flag rise inside send, at once; just the dialog waits for the delay.
    EXPECT_EQ(MainData::loadingNum, 3);
    EXPECT_TRUE(MainData::isLoading);

    advance(149);  // 199 ms after the first
    EXPECT_EQ(dialogsMade, 0);
    advance(1);
    EXPECT_EQ(dialogsMade, 1);
    // This moves the clock from 200 to 300 ms, past the checks due at 250 ms.
    advance(100);  // the other two checks find the dialog shown
    EXPECT_EQ(dialogsMade, 1);
    EXPECT_NE(screen->getChildByName(HttpRequest::kLoadDialogName), nullptr);

    const auto ids = http().openIds();
    ASSERT_EQ(ids.size(), 3u);
    // The answers come back in the order first, third, second. The counter falls by one for each,
    // from 3 to 1 and then to 0, whichever request was answered.
    answer(ids[0], R"({"ret":0})");
    answer(ids[2], R"({"ret":0})");
    EXPECT_EQ(MainData::loadingNum, 1);
    EXPECT_TRUE(MainData::isLoading) << "the dialog stays until all three are answered";
    answer(ids[1], R"({"ret":0})");
    EXPECT_EQ(MainData::loadingNum, 0);
    EXPECT_FALSE(MainData::isLoading);
    EXPECT_EQ(calls, 3);

    // The dialog's give-up runs timeOut: only the battle screen sends its pending command again.
    int resent = 0;
    HttpRequest::resendBattleAction = [&] { ++resent; };
    ASSERT_TRUE(giveUp);
    // The same stored function is called twice and behaves differently, so gStatus must be read
    // when the player gives up and not when the dialog is made.
    MainData::gStatus = R::STATE_SCREEN_HOME;
    giveUp();
    EXPECT_EQ(resent, 0);
    MainData::gStatus = R::STATE_SCREEN_BATTLE;
    giveUp();
    EXPECT_EQ(resent, 1);
}

TEST_F(HttpRequestTest, QuickAnswersAndUncountedRequestsShowNoDialog) {
    auto screen = std::make_shared<GameObject>();
    int dialogsMade = 0;
    HttpRequest::currentScreen = [screen] { return screen; };
    HttpRequest::makeLoadDialog = [&](std::function<void()>) {
        ++dialogsMade;
        auto d = std::make_shared<GameObject>();
        d->name = std::string(HttpRequest::kLoadDialogName);
        return d;
    };

    // Answered within the delay.
    HttpRequest::send("user", Json{{"format", "json"}}, counting());
    // The answer arrives at 100 ms, before the check due at 200 ms. The next advance takes the
    // clock to 300 ms, so that check has had its chance to run and must have found nothing to wait
    // for.
    advance(100);
    answer(R"({"ret":0})");
    advance(200);
    EXPECT_EQ(dialogsMade, 0);

    // A battle step report, a request without callback and a fire-and-forget one are never counted,
    // whatever becomes of them.
    HttpRequest::send("battle", Json{{"format", "json"}}, counting(), "GET", false, false);
    HttpRequest::send("battle", Json{{"format", "json"}});
    HttpRequest::send("user", Json{{"format", "json"}}, nullptr, "GET", true);
    EXPECT_EQ(MainData::loadingNum, 0);
    EXPECT_FALSE(MainData::isLoading);
    advance(500);
    EXPECT_EQ(dialogsMade, 0);
    for (auto id : http().openIds()) answer(id, R"({"ret":0})");
    EXPECT_EQ(MainData::loadingNum, 0);

    // The next counted request still raises the flag and, when slow, the dialog.
    HttpRequest::send("user", Json{{"format", "json"}}, counting());
    EXPECT_TRUE(MainData::isLoading);
    advance(200);
    EXPECT_EQ(dialogsMade, 1);

    // No current screen: nothing to show it on.
    screen->childrens.clear();
    // The old dialog was taken off the screen first. Otherwise a dialog already on show could
    // explain why no second one is made.
    HttpRequest::currentScreen = [] { return std::shared_ptr<GameObject>(); };
    HttpRequest::send("user", Json{{"format", "json"}}, counting());
    advance(200);
    EXPECT_EQ(dialogsMade, 1);
}

TEST_F(HttpRequestTest, RoutesEveryAnswerByItsRet) {
    // The expected texts are put in the language map here, so the comparison does not depend on a
    // loaded language file. The busy message is looked up under its own Chinese text.
    LangManager::langugeMap["error_server"] = "服务器出错了";
    LangManager::langugeMap["服务器繁忙,请稍候重试。"] = "服务器繁忙,请稍候重试。";
    const std::string serverError = "服务器出错了";
    const std::string busy = "服务器繁忙,请稍候重试。";
    struct Case {
        const char* answer;
        std::optional<Bus> event;  // none: the callback is called
        // True in exactly the rows without an event: the callback runs and isPlaying is left
        // alone. In the other rows the callback is skipped and isPlaying is cleared.
        bool success;
    };
    // Zero counts as success as a number, a string or a fraction, and its msg is then ignored.
    // Codes 110 and 114 warn with the msg, 119 raises account_notice, and 1001 shows the busy text
    // with or without a msg. For example, 110 with a msg gives a warn event, but 110 without one
    // falls through to the general server error, as do an unlisted code, a ret that is no number
    // and an array.
    const Case cases[] = {
        {R"({"ret":0})", std::nullopt, true},
        {R"({"ret":"0","msg":"mission_count_max"})", std::nullopt, true},
        {R"({"ret":0.0})", std::nullopt, true},
        {R"({"ret":110,"msg":"not_enough_gold"})", Bus{"warn", "not_enough_gold"}, false},
        {R"({"ret":114,"msg":"forbidden_word"})", Bus{"warn", "forbidden_word"}, false},
        {R"({"ret":"110","msg":"not_register"})", Bus{"warn", "not_register"}, false},
        {R"({"ret":119,"msg":"no_login"})", Bus{"account_notice", "no_login"}, false},
        {R"({"ret":1,"msg":"exchange_close"})", Bus{"exchange_close", "exchange_close"}, false},
        // Decided: a busy server, a missing message and an unlisted code still reach the player.
        {R"({"ret":1001,"msg":"busy"})", Bus{"error", busy}, false},
        {R"({"ret":1001})", Bus{"error", busy}, false},
        {R"({"ret":110})", Bus{"error", serverError}, false},
        {R"({"ret":119,"msg":null})", Bus{"error", serverError}, false},
        {R"({"ret":2,"msg":"sig_error"})", Bus{"error", serverError}, false},
        {R"({"msg":"no ret at all"})", Bus{"error", serverError}, false},
        {R"({"ret":"x","msg":"m"})", Bus{"error", serverError}, false},
        {R"([1,2])", Bus{"error", serverError}, false},
        {"not json", Bus{"error", "解析json错误：not json"}, false},
        {"", Bus{"error", "解析json错误："}, false},
    };
    for (const auto& c : cases) {
        clearEvents();
        calls = 0;
        // Set to true before each row, because a failed answer is expected to clear it and a value
        // left false by the row before would hide a failure to do so.
        MainData::isPlaying = true;
        HttpRequest::send("user", Json{{"format", "json"}, {"token", ""}}, counting());
        answer(c.answer);
        EXPECT_EQ(calls, c.success ? 1 : 0) << c.answer;
        EXPECT_EQ(MainData::isPlaying, c.success) << c.answer;
        EXPECT_EQ(MainData::loadingNum, 0) << c.answer;
        if (c.event) {
            // The whole list is compared, so a second event for the same answer fails the row as
            // well.
            EXPECT_EQ(events(), Events{*c.event}) << c.answer;
        } else {
            EXPECT_TRUE(events().empty()) << c.answer;
        }
    }
}

TEST_F(HttpRequestTest, Ret1002CallsTheWebHostOnlyInTheWebBuild) {
    int relogins = 0;
    HttpRequest::webRelogin = [&] { ++relogins; };
    HttpRequest::send("user", Json{{"format", "json"}}, counting());
    answer(R"({"ret":1002,"msg":"relogin"})");
    // The hook is installed, yet it stays unused: outside the web build its presence alone must
    // not start a new sign-in.
    EXPECT_EQ(relogins, 0);
    // Decided: with no host to sign in again, the player hears of the failure (and the notice frees the buttons).
    EXPECT_EQ(events(), (Events{Bus{"error", LangManager::lang("error_server")}}));
    clearEvents();
    // The build is told apart by this string at run time, so changing it between two requests is
    // enough to reach the other branch.
    Config::Platform = std::string(R::PLATFORM_WEB);
    HttpRequest::send("user", Json{{"format", "json"}}, counting());
    answer(R"({"ret":1002,"msg":"relogin"})");
    EXPECT_EQ(relogins, 1);
    EXPECT_TRUE(events().empty());
    // The counter was not reset, so this covers both answers: neither the error nor the new
    // sign-in may reach the caller's callback.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(MainData::isPlaying);
}

TEST_F(HttpRequestTest, ANoticeShowsOnlyTheStartOfALongAnswer) {
    // Returns the text of the one event raised. With none or several it returns a marker text that
    // matches no expected value, so the comparison fails without indexing an empty list.
    const auto failureOf = [&](const std::string& path, const std::string& format, const std::string& text) {
        clearEvents();
        HttpRequest::send(path, Json{{"format", format}, {"token", ""}}, counting());
        answer(text);
        return events().size() == 1 ? events()[0].data : std::string("no single event");
    };
    // Compared whole, printed short: a failure must not print a megabyte.
    const auto same = [](const std::string& got, const std::string& want) {
        return got == want ? ::testing::AssertionSuccess()
                           : ::testing::AssertionFailure() << got.size() << " bytes: " << got.substr(0, 60) << "...";
    };
    const std::string longLine(1 << 20, 'x');
    // The line is 1048576 characters long, and the notice keeps the first 200 and adds the
    // ellipsis.
    EXPECT_TRUE(same(failureOf("user", "json", longLine), "解析json错误：" + std::string(200, 'x') + "……"));
    // Counted in characters, never cutting one.
    std::string wide, shown;
    // This character takes three bytes in UTF-8, so 300 of them are 900 bytes and the 200 kept are
    // 600. A cut at 200 bytes would fall inside the 67th character.
    for (int i = 0; i < 300; ++i) wide += "中";
    for (int i = 0; i < 200; ++i) shown += "中";
    EXPECT_TRUE(same(failureOf("user", "json", wide), "解析json错误：" + shown + "……"));
    // Exactly 200 characters is still within the limit, so the text is shown whole and without an
    // ellipsis.
    EXPECT_EQ(failureOf("user", "json", std::string(200, 'y')), "解析json错误：" + std::string(200, 'y'));
    const std::string xml = failureOf("xml", "xml", "<data>" + longLine);
    // The tag <data> uses 6 of the 200 characters, which leaves 194 for the x's. Just the end is
    // compared, since the parser's own message comes before the colon.
    EXPECT_TRUE(xml.ends_with(":<data>" + std::string(194, 'x') + "……")) << xml.size() << " bytes";
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpRequestTest, XmlAnswers) {
    // Any XML that parses is a success; "</>" is taken out first.
    HttpRequest::send("xml", Json{{"format", "xml"}, {"token", ""}, {"action", "ver"}}, counting());
    // The stray "</>" would make this text malformed, so the callback can run only if it is
    // removed before parsing.
    answer("<data><client update=\"0\">0.9.3.6</client></></data>");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(lastWasXml);
    EXPECT_EQ(lastXmlRoot, "data");

    // A JSON answer on the xml path is routed like any other.
    HttpRequest::send("xml", Json{{"format", "xml"}, {"token", ""}, {"action", "scene"}}, counting());
    answer(R"({"ret":110,"msg":"no_data"})");
    EXPECT_EQ(events(), (Events{Bus{"warn", "no_data"}}));
    HttpRequest::send("xml", Json{{"format", "xml"}, {"token", ""}, {"action", "scene"}}, counting());
    answer(R"({"ret":0,"x":1})");
    // The two calls are the XML answer and the JSON answer with ret 0; the one with ret 110 in
    // between raised a warning and did not call back.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(lastWasXml);
    EXPECT_EQ(lastData["x"], 1);

    // XML that does not parse: the parser's message, ":" and the text.
    clearEvents();
    MainData::isPlaying = true;
    HttpRequest::send("xml", Json{{"format", "xml"}, {"token", ""}, {"action", "scene"}}, counting());
    // The inner tag is never closed, so the parser rejects the text even though the outer tags
    // match.
    answer("<data><a></data>");
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].type, "error");
    EXPECT_TRUE(events()[0].data.ends_with(":<data><a></data>")) << events()[0].data;
    // The exact wording belongs to the parser, so the test asks merely that some message stands
    // before the colon.
    EXPECT_GT(events()[0].data.size(), std::string(":<data><a></data>").size());
    EXPECT_FALSE(MainData::isPlaying);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(MainData::loadingNum, 0);
}

TEST_F(HttpRequestTest, TransportFailuresRaiseTheNetworkEventAndClearTheLoadingState) {
    // Both outcomes must end in the same network event with the same IO_ERROR text, so listeners
    // need not tell them apart.
    for (auto outcome : {engine::HttpOutcome::IoError, engine::HttpOutcome::SecurityError}) {
        clearEvents();
        MainData::isPlaying = true;
        HttpRequest::send("user", Json{{"format", "json"}}, counting());
        HttpRequest::send("user", Json{{"format", "json"}}, counting());
        EXPECT_EQ(MainData::loadingNum, 2);
        failLast(outcome, "Connection refused");
        EXPECT_EQ(events(), (Events{Bus{"network", "IO_ERROR"}}));
        // One failure takes the counter from 2 straight to 0, not to 1, although the other request
        // is still open.
        EXPECT_EQ(MainData::loadingNum, 0);
        EXPECT_FALSE(MainData::isLoading);
        EXPECT_FALSE(MainData::isPlaying);
        // The other one answers later, normally, without taking the counter below 0.
        ASSERT_EQ(http().openIds().size(), 1u);
        answer(http().openIds()[0], R"({"ret":0})");
        EXPECT_EQ(MainData::loadingNum, 0);
    }
    // One late answer succeeded in each of the two rounds, and the failed requests did not call
    // back.
    EXPECT_EQ(calls, 2);

    // A request without callback that fails is still routed; a fire-and-forget one never is.
    clearEvents();
    HttpRequest::send("battle", Json{{"format", "json"}});
    failLast(engine::HttpOutcome::IoError);
    EXPECT_EQ(events().size(), 1u);
    HttpRequest::send("user", Json{{"format", "json"}}, nullptr, "GET", true);
    // The loading state is set by hand, since this request is not counted. A failure wrongly
    // treated as an ordinary one would reset the counter to 0 and show up below.
    MainData::loadingNum = 1;
    MainData::isLoading = true;
    failLast(engine::HttpOutcome::IoError);
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(MainData::loadingNum, 1);
}

TEST_F(HttpRequestTest, WithoutAClientARequestFailsAsAnIoErrorAfterSendReturns) {
    HttpRequest::setClient(nullptr);
    HttpRequest::send("user", Json{{"format", "json"}}, counting());
    // No event may be raised inside send itself, so a caller can finish its own work before the
    // failure is reported. Advancing by 0 ms then runs what is already due without moving the
    // clock.
    EXPECT_TRUE(events().empty());
    advance(0);
    EXPECT_EQ(events(), (Events{Bus{"network", "IO_ERROR"}}));
    EXPECT_FALSE(MainData::isLoading);
}

TEST_F(HttpRequestTest, TheConsoleLogNamesNoSecret) {
    Config::DEBUG = true;
    // The token and the key are made-up, distinctive strings, so finding one in the log cannot be
    // chance.
    Config::Token = "tokensecret-777";
    MainData::md5_key = "sessionkey-0123456789";
    HttpRequest::send("platform",
                      Json{{"format", "json"}, {"token", Config::Token}, {"action", "login"}, {"name", "tester"},
                           {"pwd", "e10adc3949ba59abbe56e057f20f883e"}},
                      counting(), "POST");
    // The digest is read back from the request that was sent, because it is calculated and the
    // test has no fixed value for it.
    const std::string sig = decodeParams(http().last()->body)["sig"];
    answer(R"({"ret":0,"token":"newtoken-abcdef","sig":"newsessionkey-999","id":10001})");
    ASSERT_EQ(calls, 1);
    HttpRequest::send("user", Json{{"format", "json"}}, counting());
    failLast(engine::HttpOutcome::IoError, "Connection refused");

    const std::string log = DebugManager::console().text();
    // These four checks come first for a reason: an empty log would pass every search for a secret
    // below. They show that the request, the answer and the failure were logged, and that a
    // harmless value such as the id stays readable.
    EXPECT_NE(log.find(std::string(kApiUrl) + "platform?"), std::string::npos) << log;
    EXPECT_NE(log.find("return data:"), std::string::npos) << log;
    EXPECT_NE(log.find("IO_ERROR:Connection refused"), std::string::npos) << log;
    EXPECT_NE(log.find("10001"), std::string::npos) << log;
    // Parameters travel as Base64, so the token and the password value are searched for in both
    // forms. The two values from the answer are included because answers are logged too.
    for (const std::string& secret :
         {Config::Token, engine::base64Encode(Config::Token), MainData::md5_key, std::string(kDefaultKey), sig,
          std::string("e10adc3949ba59abbe56e057f20f883e"), engine::base64Encode("e10adc3949ba59abbe56e057f20f883e"),
          std::string("newtoken-abcdef"), std::string("newsessionkey-999")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
    }
}

TEST(HttpRequestInTheGameTest, TheCurrentScreenGetsOneLoadDialogThatClosesWithTheLastAnswer) {
    testing_support::GameHarness h;
    // A bare screen in place of the sign-in screen, whose version request would hold a loading unit.
    ScreenRegistry::set(R::STATE_SCREEN_LOGIN, [] { return std::make_shared<GameScreen>(); });
    // The replacement screen has to be registered before the game runs, since the game builds the
    // sign-in screen on the way to this point.
    ASSERT_TRUE(h.runUntilScreen(R::STATE_SCREEN_LOGIN));
    auto http = std::make_shared<engine::HttpFakeClient>();
    // The test keeps its own pointer to the client so that it can complete the requests later,
    // while the game polls the same object.
    HttpRequest::install(h.app(), http);
    int calls = 0;
    for (int i = 0; i < 3; ++i)
        HttpRequest::send("user", Json{{"format", "json"}}, [&](const URLRequestOperation&) { ++calls; });
    // A quarter of a second is longer than the 200 ms delay, so the dialog must be up by now.
    h.runSeconds(0.25);
    const auto screen = h.currentScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getChildByName(HttpRequest::kLoadDialogName), nullptr);

    // The answers arrive through the frame loop's poll; the dialog goes with the last of them.
    const auto ids = http->openIds();
    ASSERT_EQ(ids.size(), 3u);
    // Completing a request just leaves the answer with the client. The callback runs when a later
    // frame polls it, so the game must run on before the results are checked.
    http->complete(ids[0], R"({"ret":0})");
    http->complete(ids[1], R"({"ret":0})");
    h.runSeconds(0.25);
    // Two of three requests are answered, so one is still counted and the dialog has to stay.
    EXPECT_NE(screen->getChildByName(HttpRequest::kLoadDialogName), nullptr);
    http->complete(ids[2], R"({"ret":0})");
    h.runSeconds(0.25);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(screen->getChildByName(HttpRequest::kLoadDialogName), nullptr);
    ResetRegistry::fresh();
}
