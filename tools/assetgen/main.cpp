// Builds the game's pictures and sounds from the manifest (see assets/art/README.md).
#include <chrono>
#include <cstdio>
#include <string>

#include "assetgen/AssetBuilder.h"
#include "assetgen/Manifest.h"

// Exits with 0 on success, 1 when loading or building fails and 2 on missing arguments, so a
// calling build step can tell them apart.
int main(int argc, char** argv) {
    std::string manifestPath, outDir;
    // Reads options in pairs: a trailing option without a value is ignored, an unknown one is
    // skipped with its value, and the last of a repeated option wins.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--manifest") manifestPath = argv[i + 1];
        else if (a == "--out") outDir = argv[i + 1];
    }
    if (manifestPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: assetgen --manifest FILE --out DIR\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto manifest = assetgen::Manifest::load(manifestPath, error);
    // build() runs only once the manifest has loaded; both report through the same error string.
    if (!manifest || !assetgen::AssetBuilder::build(*manifest, outDir, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    size_t pictures = 0;
    for (const auto& a : manifest->atlases) pictures += a.pictures.size();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu atlases (%zu pictures), %zu bitmaps, %zu sounds in %.1f s\n", manifest->atlases.size(),
                pictures, manifest->bitmaps.size(), manifest->sounds.size(), secs);
    return 0;
}
