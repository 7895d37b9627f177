#include "engine/Log.h"

int main() {
    engine::log(engine::LogLevel::Info, "quendal: nothing to show yet");
    return 0;
}
