/*
 * Packs in rows: sorts indices instead of the sizes, fills each row from the left and starts the
 * next below the tallest picture of the last, so places come back in the caller's order.
 */
#include "assetgen/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace assetgen {

std::vector<Placement> AtlasPacker::pack(const std::vector<Size>& sizes, int pageWidth, int& pageHeight) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so pictures of equal size keep their given order and the result repeats.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    std::vector<Placement> out(sizes.size());
    int x = 0, y = 0, rowHeight = 0;
    for (size_t i : order) {
        const int w = sizes[i].width + kPadding, h = sizes[i].height + kPadding;
        // The first picture of a row is placed whatever its width, so callers must keep pictures
        // within the page.
        if (x > 0 && x + w > pageWidth) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        out[i] = {x, y};
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    pageHeight = std::max(1, y + rowHeight);
    return out;
}

}  // namespace assetgen
