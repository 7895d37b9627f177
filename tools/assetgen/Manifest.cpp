/*
 * Turns the manifest's XML into atlases, loose bitmaps and sounds, checking the values as it
 * reads. load hands the file's text to parse, which walks the root's children; readPicture fills
 * each picture and calls itself for the parts nested in it. The first bad entry ends the whole
 * read: its message travels up in error and the caller gets no partial manifest. Look names are
 * not checked here, since Painter paints an unknown one as a panel.
 */
#include "assetgen/Manifest.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/Xml.h"

namespace assetgen {

namespace {

// A part may go without a name: it is then named after its picture and its place among the parts.
bool readPicture(const pugi::xml_node& n, PictureEntry& p, std::string& error, const std::string& unnamed = {}) {
    p.name = n.attribute("name").as_string(unnamed.c_str());
    // A missing w or h reads as 0 and so fails the size check below.
    p.width = n.attribute("w").as_int();
    p.height = n.attribute("h").as_int();
    p.look = n.attribute("look").as_string("panel");
    p.label = n.attribute("label").as_string();
    for (const pugi::xml_attribute a : n.attributes()) {
        const std::string k = a.name();
        // x and y are passed over so that they don't land in extra; the enclosing picture reads
        // them once its part has returned.
        if (k == "name" || k == "w" || k == "h" || k == "look" || k == "label" || k == "x" || k == "y") continue;
        if (k == "color") {
            std::string v = a.as_string();
            if (!v.empty() && v[0] == '#') v.erase(0, 1);
            // stoul throws when no hex digit leads the text or the number is too large; "#ffe08a"
            // gives 0xffe08a.
            try {
                p.colour = static_cast<std::uint32_t>(std::stoul(v, nullptr, 16));
            } catch (...) {
                error = "bad color of " + p.name;
                return false;
            }
        } else if (k == "inset") {
            std::istringstream in(a.as_string());
            auto& i = p.inset;
            std::string rest;
            // Exactly four numbers: reading a further word must fail, so "4 0 4 0 2" is refused.
            if (!(in >> i.top >> i.right >> i.bottom >> i.left) || (in >> rest) || i.top < 0 || i.right < 0 ||
                i.bottom < 0 || i.left < 0) {
                error = "bad inset of " + p.name;
                return false;
            }
        } else {
            p.extra[k] = a.as_string();
        }
    }
    if (p.name.empty() || p.width <= 0 || p.height <= 0 || p.width > 4096 || p.height > 4096) {
        error = "picture without name or with a bad size: '" + p.name + "'";
        return false;
    }
    // At least one pixel must remain each way, as Painter makes a canvas of what the insets leave:
    // width 10 takes insets 5 and 4, not 5 and 5.
    if (p.inset.left + p.inset.right >= p.width || p.inset.top + p.inset.bottom >= p.height) {
        error = "inset of " + p.name + " leaves nothing to paint";
        return false;
    }
    for (const pugi::xml_node pn : n.children("part")) {
        PictureEntry part;
        // Named parts count too, so an unnamed third part of "Box" is "Box/part3". A default
        // colour may be derived from this name, so reordering parts can change it.
        if (!readPicture(pn, part, error, p.name + "/part" + std::to_string(p.parts.size() + 1))) return false;
        part.x = pn.attribute("x").as_int();
        part.y = pn.attribute("y").as_int();
        // Measured against the full picture, inset band included. Touching the edge is allowed: x
        // 60 with width 40 fits in 100.
        if (part.x < 0 || part.y < 0 || part.x + part.width > p.width || part.y + part.height > p.height) {
            error = part.name + " lies outside " + p.name;
            return false;
        }
        p.parts.push_back(std::move(part));
    }
    return true;
}

}  // namespace

std::optional<Manifest> Manifest::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto m = parse(text.str(), error);
    // parse knows only the text, so the path is added here.
    if (!m) error = path + ": " + error;
    return m;
}

std::optional<Manifest> Manifest::parse(const std::string& text, std::string& error) {
    const engine::XmlDocument doc = engine::XmlDocument::parse(text);
    if (!doc.ok()) {
        error = doc.error();
        return std::nullopt;
    }
    Manifest m;
    // Sound names must be unique across the manifest, picture names only within their atlas.
    std::set<std::string> soundNames;
    // Elements with other tags are skipped without an error.
    for (const pugi::xml_node n : doc.root().children()) {
        const std::string tag = n.name();
        if (tag == "atlas") {
            AtlasEntry a;
            a.name = n.attribute("name").as_string();
            a.bitmap = n.attribute("bitmap").as_string();
            a.xml = n.attribute("xml").as_string();
            a.width = n.attribute("width").as_int(2048);
            if (a.name.empty() || a.bitmap.empty() || a.xml.empty()) {
                error = "atlas without name, bitmap or xml";
                return std::nullopt;
            }
            std::set<std::string> names;
            for (const pugi::xml_node pn : n.children("pic")) {
                PictureEntry p;
                if (!readPicture(pn, p, error)) return std::nullopt;
                if (p.width > a.width) {
                    error = p.name + " is wider than atlas " + a.name;
                    return std::nullopt;
                }
                if (!names.insert(p.name).second) {
                    error = "picture " + p.name + " twice in atlas " + a.name;
                    return std::nullopt;
                }
                a.pictures.push_back(std::move(p));
            }
            m.atlases.push_back(std::move(a));
        } else if (tag == "bitmap") {
            PictureEntry p;
            if (!readPicture(n, p, error)) return std::nullopt;
            m.bitmaps.push_back(std::move(p));
        } else if (tag == "sound") {
            SoundEntry s;
            s.name = n.attribute("name").as_string();
            s.music = std::string(n.attribute("kind").as_string()) == "music";
            s.ms = n.attribute("ms").as_int(200);
            s.voice = n.attribute("voice").as_string();
            // The insert stands last, so a name is recorded only after the other checks pass.
            if (s.name.empty() || s.ms <= 0 || s.ms > 20000 || !soundNames.insert(s.name).second) {
                error = "bad or repeated sound '" + s.name + "'";
                return std::nullopt;
            }
            m.sounds.push_back(std::move(s));
        }
    }
    return m;
}

}  // namespace assetgen
