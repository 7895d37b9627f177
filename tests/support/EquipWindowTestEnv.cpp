/*
 * Drives an equipment window from outside: dialogs are found as named children of the home screen,
 * and the newest request of the chosen action is completed through the scripted transport.
 */
#include "support/EquipWindowTestEnv.h"

#include <gtest/gtest.h>

#include "support/EquipFixtures.h"
#include "support/GameProbe.h"
#include "ui/dialog/BaseDialog.h"
#include "ui/screens/homescreen/HomeScreen.h"

namespace testing_support {

void EquipWindowTestEnv::SetUp() {
    HomeTestEnv::SetUp();
    installEquipTable();
}

std::vector<engine::HttpFakeClient::Request> EquipWindowTestEnv::sent() { return requestsFor(http(), action_); }

std::shared_ptr<BaseDialog> EquipWindowTestEnv::dialogOf(const std::string& kind) {
    return std::dynamic_pointer_cast<BaseDialog>(home()->getChildByName(kind));
}

void EquipWindowTestEnv::confirm() {
    auto ask = dialogOf("selectDialog");
    ASSERT_TRUE(ask && ask->doOk);
    // The local pointer keeps the dialog alive until close, even if the callback detaches it.
    ask->doOk();
    ask->close();
    frames(2);
}

void EquipWindowTestEnv::answer(const std::string& body) {
    ASSERT_FALSE(sent().empty());
    ASSERT_TRUE(http().complete(sent().back().id, body));
    frames(2);
}

}  // namespace testing_support
