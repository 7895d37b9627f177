#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/HttpFakeClient.h"
#include "support/HomeTestEnv.h"

class BaseDialog;

namespace testing_support {

// An equipment window on a home screen with the equipment table installed, sending requests of one
// action: its dialogs by name, its question's OK and the answer to its last request.
class EquipWindowTestEnv : public HomeTestEnv {
protected:
    explicit EquipWindowTestEnv(std::string action) : action_(std::move(action)) {}
    void SetUp() override;

    std::vector<engine::HttpFakeClient::Request> sent();
    // The home screen's child dialog of that kind, open or not.
    std::shared_ptr<BaseDialog> dialogOf(const std::string& kind);
    // The question's OK, as its button runs it; two frames run.
    void confirm();
    // The last request answered with that body; two frames run.
    void answer(const std::string& body);

private:
    std::string action_;
};

}  // namespace testing_support
