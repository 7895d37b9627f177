#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "ui/vit/BaseVit.h"
#include "utils/HashMap.h"

// Makes the icon token of an evolution item code: the five elixirs, the fifteen beads and the two
// hero cards. Each token kind is a row (its class name and its picture, which also names the token);
// an elixir and a hero card are found under their item code and under their class name.
class VitFactory {
public:
    struct VitClass {
        // The token kind's own name.
        std::string_view className;
        // The picture the token shows and is named after.
        std::string_view picture;
    };

    static VitFactory& getInstance();

    // Item code to token kind: 29 keys for the 22 kinds, filled once.
    HashMap<const VitClass*> types;

    // A new token of the kind of the code, not placed anywhere; null for an unknown code.
    std::shared_ptr<BaseVit> create(std::string_view code) const;

private:
    VitFactory();
};
