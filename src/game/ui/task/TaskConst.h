#pragma once
#include <string_view>

// The reward kinds of the task table: what comes before the colon of a task's reward.
struct TaskConst {
    TaskConst() = delete;

    static constexpr std::string_view MONEY = "money";
    static constexpr std::string_view GOLD = "gold";
    static constexpr std::string_view ENERGY = "energy";
    static constexpr std::string_view PEENTO1 = "peento1";
    static constexpr std::string_view PEENTO2 = "peento2";
    static constexpr std::string_view PEENTO3 = "peento3";
    static constexpr std::string_view PHOENIX1 = "phoenix1";
    static constexpr std::string_view PHOENIX2 = "phoenix2";
    static constexpr std::string_view PHOENIX3 = "phoenix3";
    // The amount names an evolution suit ("purple_evolve", "blue_evolve", "green_evolve").
    static constexpr std::string_view GIFT = "gift";
    static constexpr std::string_view GREEN_ELIXIR = "green_elixir";
    static constexpr std::string_view BLUE_ELIXIR = "blue_elixir";
};
