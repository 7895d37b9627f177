// Downloads on the xml path: plain values, no signature, XML answers.

#include "testserver/HandlerRegistry.h"

namespace testserver {

namespace {

Reply versionTable(HandlerContext& c) { return Reply::xml(c.world.versionTableXml()); }

const HandlerRegistrar xmlHandlers([](HandlerRegistry& r) {
    r.add({"xml", "ver", ""}, Method::Get, Access::Open, versionTable);
});

}  // namespace

}  // namespace testserver
