#pragma once
#include <gtest/gtest.h>

#include "data/UserData.h"
#include "dataclass/SlaveModel.h"
#include "engine/Json.h"
#include "support/LocalServer.h"
#include "support/ServerHomeEnv.h"

namespace testing_support {

// The stove windows signed in over loopback, with the fixture player's slave relations read on both
// sides: the status of the player's relation to that slave, -1 when there is none.
class FurnaceServerEnv : public ServerHomeEnv {
protected:
    int serverRelation(int slave) const {
        const engine::Json world = server->world();
        for (const engine::Json& r : engine::jlist(engine::jget(world, "league"), "relations"))
            if (engine::jint(r, "master") == testsupport::LocalServer::kPlayerId && engine::jint(r, "slave") == slave)
                return static_cast<int>(engine::jint(r, "status"));
        return -1;
    }
    static int clientRelation(int slave) {
        if (!UserData::societySlaveData) return -1;
        for (const auto& r : *UserData::societySlaveData)
            if (r->slave_id == slave) return r->status;
        return -1;
    }
};

}  // namespace testing_support
