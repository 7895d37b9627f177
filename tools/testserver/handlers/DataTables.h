#pragma once
#include <string_view>

#include "engine/Json.h"
#include "testserver/Handler.h"

namespace testserver {

// The rows of a data table as the server answers them: `tables.<table>` of the world when it holds
// one, else the game's embedded table `file` (under assets/) as rows of column texts.
engine::Json tableRows(HandlerContext& c, std::string_view table, std::string_view file);

}  // namespace testserver
