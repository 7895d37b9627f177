// Server answers: every data manager that reads an answer gets the fuzzed text as the body of each
// request it sends, through the real request layer (decoding, routing by ret, the managers' readers).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection/DataBridge.h"
#include "connection/HttpRequest.h"
#include "data/CharacterBaseData.h"
#include "data/Config.h"
#include "data/EquipData.h"
#include "data/EquipMaterialData.h"
#include "data/MissionData.h"
#include "data/MterialData.h"
#include "data/SystemData.h"
#include "data/VitData.h"
#include "engine/Clock.h"
#include "engine/HttpFakeClient.h"
#include "utils/ResetRegistry.h"

namespace {

struct World {
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(0, 1'700'000'000'000);
    engine::Timers timers{*clock};
    std::shared_ptr<engine::HttpFakeClient> http;

    void fresh() {
        ResetRegistry::fresh();
        Config::APIUrl = "http://game.test/";
        Config::md5_key = "fuzzkeyfuzz";
        http = std::make_shared<engine::HttpFakeClient>();
        HttpRequest::setClient(http);
        HttpRequest::setTimers(&timers);
        HttpRequest::currentScreen = [] { return std::shared_ptr<GameObject>(); };
    }

    // Answers whatever is open with the input until nothing new is asked (a bounded number of rounds).
    void answerAll(const std::string& body) {
        for (int round = 0; round < 8; ++round) {
            const auto open = http->openIds();
            if (open.empty()) break;
            for (auto id : open) http->complete(id, body);
            http->poll();
        }
        clock->advance(40'000);
        timers.runDue();
    }
};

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
    };
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string body(reinterpret_cast<const char*>(data), size);
    for (const auto& start : scenarios()) {
        world.fresh();
        start();
        world.answerAll(body);
    }
    ResetRegistry::fresh();
    return 0;
}
