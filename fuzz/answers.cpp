// Server answers: every data manager that reads an answer gets the fuzzed text as the body of each
// request it sends, through the real request layer (decoding, routing by ret, the managers' readers).
// Then the whole game, headless, signs in and takes the text as every answer: the sign-in screen's, the
// login answer and the loading chain after it, and the dialogs that show an answer's message.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnsweredWorld.h"
#include "Game.h"
#include "Main.h"
#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "data/CharacterBaseData.h"
#include "data/EmailData.h"
#include "data/EquipData.h"
#include "data/EquipMaterialData.h"
#include "data/FriendData.h"
#include "data/MissionData.h"
#include "data/MterialData.h"
#include "data/ShopData.h"
#include "data/SystemData.h"
#include "data/TaskData.h"
#include "data/VitData.h"
#include "dataclass/MailModel.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/HttpFakeClient.h"
#include "engine/SoundNull.h"
#include "manager/R.h"
#include "manager/SoundManager.h"
#include "manager/UserConfigManager.h"
#include "utils/FileManager.h"
#include "utils/ResetRegistry.h"
#include "utils/TimerManager.h"

namespace {

// The game as the program starts it, with a scripted transport that answers everything with the input.
void playGame(const std::string& body) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quendal-fuzz-answers-" + std::to_string(::getpid()));
    ResetRegistry::fresh();
    FileManager::setFolders(dir / "private", dir / "install");
    UserConfigManager::setCredentialStore(nullptr);
    SoundManager::install(std::make_shared<engine::SoundNull>());
    auto clock = std::make_shared<engine::FakeClock>(0, 1'700'000'000'000);
    engine::AppSettings settings;
    settings.headless = true;
    auto app = std::make_unique<engine::Application>(settings, clock);
    app->init();
    auto http = std::make_shared<engine::HttpFakeClient>();
    HttpRequest::install(*app, http);
    app->setFrameRoutine(&Main::frame);
    auto entry = std::make_unique<Main>(*app);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock->advance(17);
            app->step();
            app->render();
        }
    };
    const auto answerOpen = [&] {
        for (auto id : http->openIds()) http->complete(id, body);
    };
    entry->start();
    frames(2);
    if (Game::game) {
        answerOpen();  // the sign-in screen's own requests
        frames(2);
        Game::game->loginGame();
        for (int round = 0; round < 16; ++round) {
            answerOpen();
            frames(2);
        }
        // Loading notices, time-outs and the dialogs' own timers.
        clock->advance(40'000);
        frames(30);
    }
    entry.reset();
    TimerManager::setTimers(nullptr);
    HttpRequest::setTimers(nullptr);
    app.reset();
    SoundManager::reset();
    UserConfigManager::reset();
    FileManager::setFolders({}, {});
}

const std::vector<std::function<void()>>& scenarios() {
    static const std::vector<std::function<void()>> list = {
        [] { DataBridge::login(); },
        [] { SystemData::init([] {}); },
        [] { SystemData::getTime([] {}); },
        [] { EquipData::initEquipBaseData([](auto&&...) {}); },
        [] { EquipData::getUserEquipDatas([](auto&&...) {}); },
        [] { EquipMaterialData::getUserEquipMaterial([](auto&&...) {}); },
        [] { MterialData::getFragmentFromServices([](auto&&...) {}); },
        [] { VitData::initVitBaseData([](auto&&...) {}); },
        [] { MissionData::initUserMissionState([](auto&&...) {}); },
        [] { MissionData::getMissionInfo([](auto&&...) {}); },
        [] { MissionData::getActivityMissionInfo([](auto&&...) {}); },
        [] { ShopData::getShopInfo([] {}); },
        [] { ShopData::lottery(10, [](const ShopData::Prizes&) {}); },
        [] { ShopData::lotteryFriend(1, [](const ShopData::Prizes&) {}); },
        [] { TaskData::getTaskDatas([] {}); },
        [] { FriendData::getFriends([] {}); },
        [] { FriendData::getFriendAdd([] {}); },
        [] { FriendData::searchFriend("10000002", [] {}); },
        [] { EmailData::getMail([] {}); },
        [] { EmailData::updateEmail(); },
        [] {
            // A take of every kind: the stored mail's value and the answer's hero list.
            for (const char* kind : {"gold", "money", "exp", "hero", "vit", "equip", "warehouse"}) {
                auto mail = std::make_shared<MailModel>();
                mail->email_type = kind;
                mail->value = "SonGoku:1:2:-1,Sword:2;peento1:x;500";
                EmailData::takenEmail(mail, [] {});
            }
        },
    };
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AnsweredWorld world;
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const auto& start : scenarios()) {
        world.fresh();
        start();
        world.answerAll(body, 8);
    }
    playGame(body);
    ResetRegistry::fresh();
    return 0;
}
