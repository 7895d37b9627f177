#pragma once
// The request layer over a scripted transport and fake clocks, for the targets that answer the game's
// requests with the fuzzed text.
#include <memory>
#include <string>

#include "connection/HttpRequest.h"
#include "data/Config.h"
#include "engine/Clock.h"
#include "engine/HttpFakeClient.h"
#include "utils/ResetRegistry.h"

struct AnsweredWorld {
    std::shared_ptr<engine::FakeClock> clock = std::make_shared<engine::FakeClock>(0, 1'700'000'000'000);
    engine::Timers timers{*clock};
    std::shared_ptr<engine::HttpFakeClient> http;

    // A clean game state, with a new transport that nothing has asked of yet.
    void fresh() {
        ResetRegistry::fresh();
        Config::APIUrl = "http://game.test/";
        Config::md5_key = "fuzzkeyfuzz";
        http = std::make_shared<engine::HttpFakeClient>();
        HttpRequest::setClient(http);
        HttpRequest::setTimers(&timers);
        HttpRequest::currentScreen = [] { return std::shared_ptr<GameObject>(); };
    }

    // Answers whatever is open with the text until nothing new is asked (at most `rounds` rounds),
    // then lets the time-outs fire.
    void answerAll(const std::string& body, int rounds) {
        for (int round = 0; round < rounds; ++round) {
            const auto open = http->openIds();
            if (open.empty()) break;
            for (auto id : open) http->complete(id, body);
            http->poll();
        }
        clock->advance(40'000);
        timers.runDue();
    }
};
