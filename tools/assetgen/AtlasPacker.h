#pragma once
#include <vector>

namespace assetgen {

struct Placement {
    int x = 0, y = 0;
};

// Rows of pictures, tallest first, in a page of fixed width; the same sizes always pack the same way.
class AtlasPacker {
public:
    static constexpr int kPadding = 2;

    struct Size {
        int width, height;
    };
    // Returns one place per size (in the order given) and the page height.
    static std::vector<Placement> pack(const std::vector<Size>& sizes, int pageWidth, int& pageHeight);
};

}  // namespace assetgen
