#pragma once

// The four sides a guide widget may face.
struct Direction {
    Direction() = delete;
    static constexpr int LEFT = 1;
    static constexpr int TOP = 2;
    static constexpr int RIGHT = 3;
    static constexpr int BOTTOM = 4;
};
