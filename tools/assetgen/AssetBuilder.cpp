/*
 * Turns a parsed manifest into PNG, XML and WAV files. build first validates the whole manifest,
 * before it touches the disk, then writes atlases, whole bitmaps and sounds in that order. The
 * first failure ends the build with a message in error; files already written stay, but the stamp
 * is written only after everything else has succeeded.
 */
#include "assetgen/AssetBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "assetgen/AtlasPacker.h"
#include "assetgen/Painter.h"
#include "assetgen/SoundSynth.h"
#include "engine/Texture.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Makes text fit for an attribute in double quotes, where an apostrophe may stand as it is. Each
// character is handled once, so the ampersand of an escape is not escaped again. The bytes of
// Chinese names pass through unchanged.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

bool AssetBuilder::validate(const Manifest& manifest, std::string& error) {
    // A std::function rather than a plain lambda, because it must call itself by name for parts
    // within parts. It stops at the first unknown look, so error names just that one.
    const std::function<bool(const PictureEntry&)> known = [&](const PictureEntry& p) {
        if (!Painter::hasLook(p.look)) {
            error = "unknown look '" + p.look + "' of " + p.name;
            return false;
        }
        return std::all_of(p.parts.begin(), p.parts.end(), known);
    };
    for (const auto& a : manifest.atlases)
        for (const auto& p : a.pictures)
            if (!known(p)) return false;
    for (const auto& b : manifest.bitmaps)
        if (!known(b)) return false;
    for (const auto& s : manifest.sounds)
        if (!SoundSynth::hasVoice(s.voice)) {
            error = "unknown voice '" + s.voice + "' of " + s.name;
            return false;
        }
    return true;
}

// The folder artDir must exist already; build creates it. False means that the PNG or the XML
// failed, and a PNG may then stand without its XML.
bool AssetBuilder::writeAtlas(const AtlasEntry& atlas, const std::string& artDir) {
    std::vector<AtlasPacker::Size> sizes;
    for (const auto& p : atlas.pictures) sizes.push_back({p.width, p.height});
    int height = 0;
    const auto places = AtlasPacker::pack(sizes, atlas.width, height);
    // The page is cut to the rightmost picture instead of taking the full atlas width: a lone
    // picture 40 wide in an atlas of 256 gives a page 40 wide. Starting at 1 keeps an empty atlas
    // a valid image of one pixel.
    int width = 1;
    for (size_t i = 0; i < places.size(); ++i) width = std::max(width, places[i].x + sizes[i].width);
    // Zeros leave the gaps between pictures fully transparent.
    std::vector<std::uint8_t> page(static_cast<size_t>(width) * height * 4, 0);
    std::string xml = "<TextureAtlas imagePath=\"" + xmlEscape(atlas.bitmap) + ".png\">\n";
    for (size_t i = 0; i < atlas.pictures.size(); ++i) {
        const PictureEntry& p = atlas.pictures[i];
        const Canvas c = Painter::paint(p);
        const auto& px = c.rgba();
        // Rows are copied, not blended, so each picture keeps its exact bytes and alpha. This
        // relies on the packer's places not overlapping.
        for (int y = 0; y < p.height; ++y)
            std::copy_n(&px[static_cast<size_t>(y) * p.width * 4], static_cast<size_t>(p.width) * 4,
                        &page[(static_cast<size_t>(places[i].y + y) * width + places[i].x) * 4]);
        xml += "  <SubTexture name=\"" + xmlEscape(p.name) + "\" x=\"" + std::to_string(places[i].x) + "\" y=\"" +
               std::to_string(places[i].y) + "\" width=\"" + std::to_string(p.width) + "\" height=\"" +
               std::to_string(p.height) + "\"/>\n";
    }
    xml += "</TextureAtlas>\n";
    if (!engine::savePng((fs::path(artDir) / (atlas.bitmap + ".png")).string(), width, height, page)) return false;
    std::ofstream out(fs::path(artDir) / (atlas.xml + ".xml"), std::ios::binary);
    out << xml;
    return static_cast<bool>(out);
}

bool AssetBuilder::build(const Manifest& manifest, const std::string& outDir, std::string& error) {
    if (!validate(manifest, error)) return false;
    const fs::path art = fs::path(outDir) / "art", sound = fs::path(outDir) / "sound";
    std::error_code ec;
    // With an error code these calls do not throw. A folder that could not be made shows up below
    // as a failed write.
    fs::create_directories(art, ec);
    fs::create_directories(sound, ec);
    // The old stamp goes first, or a build that fails halfway would still carry the mark of an
    // earlier success.
    fs::remove(fs::path(outDir) / "assets.stamp", ec);
    for (const auto& a : manifest.atlases)
        if (!writeAtlas(a, art.string())) {
            error = "cannot write atlas " + a.name;
            return false;
        }
    for (const auto& b : manifest.bitmaps) {
        const Canvas c = Painter::paint(b);
        if (!engine::savePng((art / (b.name + ".png")).string(), b.width, b.height, c.rgba())) {
            error = "cannot write " + b.name;
            return false;
        }
    }
    for (const auto& s : manifest.sounds)
        if (!SoundSynth::writeWav((sound / (s.name + ".wav")).string(), SoundSynth::render(s))) {
            error = "cannot write sound " + s.name;
            return false;
        }
    std::ofstream stamp(fs::path(outDir) / "assets.stamp");
    stamp << "ok\n";
    if (!stamp) {
        error = "cannot write the stamp";
        return false;
    }
    return true;
}

}  // namespace assetgen
