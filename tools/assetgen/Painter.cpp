#include "assetgen/Painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;
const Colour kInk = Colour::hex(0x2a1a0e);
const Colour kWhite = Colour::hex(0xffffff);
const Colour kGold = Colour::hex(0xffe08a);

int fontFor(float w, float h, float share = 0.5f) { return static_cast<int>(std::clamp(h * share, 8.f, 40.f)); }

Colour textOn(const Colour& bg) { return bg.luminance() > 0.62f ? kInk : kWhite; }
Colour outlineOn(const Colour& bg) { return bg.luminance() > 0.62f ? Colour{0, 0, 0, 0} : kInk.withAlpha(0.85f); }

// A caption without a space is one word or name, which breaks badly ("已完" over "成"): it stays on
// one line, smaller if need be.
bool oneWord(const std::string& label) { return label.find(' ') == std::string::npos; }

// Small deterministic generator for textures and jitter.
struct Lcg {
    std::uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.f;
    }
};

struct Ctx {
    const PictureEntry& p;
    Canvas& c;
    float w, h;
    Colour colour;
};

// Extra "size" sets a caption's font size, for captions that stand side by side (the entries of one
// menu) or that the look would make too small.
int captionSize(const Ctx& x, int fallback) {
    const auto it = x.p.extra.find("size");
    if (it == x.p.extra.end()) return fallback;
    return std::clamp(std::atoi(it->second.c_str()), 6, 200);
}

// A panel is opaque: a dialog or a form drawn on one hides what lies behind it. The rectangle may run
// on past the left or right edge (extra "open": left, right or both) for a piece that joins another:
// the half of a panel drawn twice, once mirrored, or a cap and the middle of a stretched box. Nothing
// but the flat fill and the straight top and bottom borders then reaches that edge, so pieces join
// without a seam. Extra "radius" sets the corners' radius (a frame laid over a square backing wants
// small ones).
void panel(Ctx& x) {
    const std::string open = x.p.extra.count("open") ? x.p.extra.at("open") : "";
    // Pieces that join have borders as thick as their common height makes them, whatever their widths.
    const float span = open.empty() ? std::min(x.w, x.h) : x.h;
    const float r = x.p.extra.count("radius") ? std::max(0.f, static_cast<float>(std::atof(x.p.extra.at("radius").c_str())))
                                              : std::min({12.f, x.w / 5, x.h / 5});
    const float t = std::clamp(span / 30.f, 1.f, 4.f);
    const float past = r + t + 2;
    const float x0 = open == "left" || open == "both" ? -past : 0;
    const float x1 = open == "right" || open == "both" ? x.w + past : x.w;
    x.c.fillRoundRect(x0, 0, x1 - x0, x.h, r, x.colour);
    x.c.strokeRoundRect(x0, 0, x1 - x0, x.h, r, t, x.colour.darker(0.55f));
    if (x1 - x0 > 3 * t && x.h > 3 * t)
        x.c.strokeRoundRect(x0 + t, t, x1 - x0 - 2 * t, x.h - 2 * t, std::max(0.f, r - t), 1, x.colour.lighter(0.35f));
    if (!x.p.label.empty())
        x.c.text(x.p.label, 6, 4, x.w - 12, std::min(x.h - 8, 60.f),
                 captionSize(x, fontFor(x.w, std::min(x.h, 60.f), 0.55f)), textOn(x.colour), outlineOn(x.colour), true,
                 oneWord(x.p.label));
}

// A sunken slot or track: where a bar fills up or a picture stands.
void well(Ctx& x) {
    const float r = std::min(8.f, std::min(x.w, x.h) / 3);
    x.c.fillRoundRect(0, 0, x.w, x.h, r, x.colour.darker(0.35f));
    x.c.fillRoundRect(1, 1, x.w - 2, x.h - 2, r, x.colour);
    x.c.strokeRoundRect(0, 0, x.w, x.h, r, 1, x.colour.darker(0.6f));
    x.c.fillRect(r, x.h - 1.5f, x.w - 2 * r, 1, x.colour.lighter(0.3f).withAlpha(0.6f));
}

// An ornament across a panel: a double rule with a diamond in its middle, on nothing.
void trim(Ctx& x) {
    const float cy = x.h / 2, m = std::min(12.f, x.w / 10);
    const Colour line = x.colour, shade = x.colour.darker(0.55f);
    x.c.fillRect(m, cy - 4, x.w - 2 * m, 2, shade);
    x.c.fillRect(m, cy - 3, x.w - 2 * m, 1.5f, line);
    x.c.fillRect(m, cy + 2, x.w - 2 * m, 2, shade);
    x.c.fillRect(m, cy + 2.5f, x.w - 2 * m, 1.5f, line);
    const float d = std::min(x.h / 2 - 2, 12.f);
    x.c.fillPolygon({{x.w / 2, cy - d - 1}, {x.w / 2 + d * 1.6f + 1, cy}, {x.w / 2, cy + d + 1}, {x.w / 2 - d * 1.6f - 1, cy}}, shade);
    x.c.fillPolygon({{x.w / 2, cy - d}, {x.w / 2 + d * 1.6f, cy}, {x.w / 2, cy + d}, {x.w / 2 - d * 1.6f, cy}}, line);
    for (const float ex : {m, x.w - m}) x.c.fillCircle(ex, cy, 3.5f, line);
}

void background(Ctx& x) {
    x.c.verticalGradient(0, 0, x.w, x.h, x.colour.lighter(0.25f), x.colour.darker(0.45f));
    Lcg g{Painter::hash(x.p.name)};
    for (int layer = 0; layer < 3; ++layer) {
        std::vector<Vec> hills{{0, x.h}};
        const float base = x.h * (0.62f + 0.12f * layer);
        for (int i = 0; i <= 8; ++i) hills.push_back({x.w * i / 8, base - g.next() * x.h * 0.16f});
        hills.push_back({x.w, x.h});
        x.c.fillPolygon(hills, x.colour.darker(0.25f + 0.2f * layer).withAlpha(0.9f));
    }
    if (!x.p.label.empty())
        x.c.text(x.p.label, 0, x.h * 0.12f, x.w, x.h * 0.12f, fontFor(x.w, x.h * 0.12f, 0.8f), kGold, kInk);
}

void splash(Ctx& x) {
    x.c.fillRoundRect(0, 0, x.w, x.h, 24, x.colour);
    x.c.strokeRoundRect(8, 8, x.w - 16, x.h - 16, 18, 4, kGold);
    x.c.text(x.p.label, 20, x.h * 0.2f, x.w - 40, x.h * 0.6f, 72, kGold, kInk);
}

void button(Ctx& x) {
    const float r = std::min(x.h / 3, 16.f);
    x.c.fillRoundRect(0, 2, x.w, x.h - 2, r, x.colour.darker(0.45f));  // the edge below
    x.c.fillRoundRect(0, 0, x.w, x.h - 4, r, x.colour);
    x.c.fillRoundRect(3, 3, x.w - 6, (x.h - 4) * 0.45f, r * 0.8f, kWhite.withAlpha(0.18f));
    x.c.strokeRoundRect(0, 0, x.w, x.h - 4, r, 2, x.colour.darker(0.6f));
    x.c.text(x.p.label, 4, 2, x.w - 8, x.h - 8, captionSize(x, fontFor(x.w, x.h - 8, 0.55f)), kWhite, kInk, true,
             oneWord(x.p.label));
}

void stone(Ctx& x) {
    const float r = x.h / 2.5f;
    x.c.fillRoundRect(0, 0, x.w, x.h, r, x.colour.darker(0.35f));
    x.c.fillRoundRect(2, 2, x.w - 4, x.h - 6, r, x.colour);
    Lcg g{Painter::hash(x.p.name)};
    for (int i = 0; i < static_cast<int>(x.w * x.h / 220); ++i)
        x.c.fillCircle(8 + g.next() * (x.w - 16), 6 + g.next() * (x.h - 14), 1 + g.next() * 2,
                       x.colour.darker(0.2f).withAlpha(0.5f));
    x.c.strokeRoundRect(0, 0, x.w, x.h, r, 2, x.colour.darker(0.6f));
}

void tab(Ctx& x) {
    x.c.fillRoundRect(0, 0, x.w, x.h + 12, 12, x.colour);
    x.c.strokeRoundRect(0, 0, x.w, x.h + 12, 12, 2, x.colour.darker(0.5f));
    if (!x.p.label.empty())
        x.c.text(x.p.label, 4, 4, x.w - 8, x.h - 8, captionSize(x, fontFor(x.w, x.h, 0.5f)), kWhite, kInk, true,
                 oneWord(x.p.label));
}

void label(Ctx& x) {
    const Colour ink = x.p.colour ? x.colour : kGold;
    const std::string& words = x.p.label.empty() ? x.p.name : x.p.label;
    x.c.text(words, 0, 0, x.w, x.h, captionSize(x, fontFor(x.w, x.h, 0.75f)), ink, kInk, true, oneWord(words));
}

// A long Latin code ("TigerForceBigFairy") breaks into words so that it wraps instead of shrinking.
std::string wrappable(const std::string& label) {
    if (label.size() < 10 || label.find(' ') != std::string::npos) return label;
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(label[i]);
        if (c >= 0x80) return label;
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(label[i - 1]))) out += ' ';
        out += label[i];
    }
    return out;
}

void portrait(Ctx& x) {
    const float m = std::max(2.f, x.w / 30);
    x.c.fillRoundRect(m, m, x.w - 2 * m, x.h - 2 * m, x.w / 8, x.colour);
    x.c.strokeRoundRect(m, m, x.w - 2 * m, x.h - 2 * m, x.w / 8, std::max(2.f, x.w / 40), x.colour.darker(0.55f));
    const Colour skin = x.colour.lighter(0.55f);
    x.c.fillEllipse(x.w / 2, x.h * 0.68f, x.w * 0.3f, x.h * 0.2f, skin.darker(0.15f));  // shoulders
    x.c.fillCircle(x.w / 2, x.h * 0.38f, x.w * 0.18f, skin);                              // head
    x.c.fillCircle(x.w / 2 - x.w * 0.06f, x.h * 0.36f, x.w * 0.025f, kInk);
    x.c.fillCircle(x.w / 2 + x.w * 0.06f, x.h * 0.36f, x.w * 0.025f, kInk);
    // The dark band stays without a caption: a unit's level and health bar stand on it in battle.
    const std::string label = wrappable(x.p.label);
    const float band = x.h * (label == x.p.label ? 0.3f : 0.36f);
    x.c.fillRoundRect(m, x.h - m - band, x.w - 2 * m, band, x.w / 10, kInk.withAlpha(0.7f));
    if (label.empty()) return;
    x.c.text(label, m + 2, x.h - m - band, x.w - 2 * m - 4, band, fontFor(x.w, band, label == x.p.label ? 0.7f : 0.4f),
             kWhite, kInk);
}

void icon(Ctx& x) {
    const float r = std::min(x.w, x.h) / 2;
    x.c.fillCircle(x.w / 2, x.h / 2, r - 1, x.colour);
    x.c.strokeCircle(x.w / 2, x.h / 2, r - std::max(1.5f, r / 10), std::max(1.5f, r / 8), x.colour.darker(0.55f));
    if (!x.p.label.empty())
        x.c.text(x.p.label, r * 0.25f, r * 0.25f, x.w - r * 0.5f, x.h - r * 0.5f, captionSize(x, fontFor(x.w, x.h, 0.55f)),
                 textOn(x.colour), outlineOn(x.colour), true, oneWord(x.p.label));
}

void item(Ctx& x) {
    const float m = std::max(2.f, x.w / 24);
    x.c.fillRoundRect(m, m, x.w - 2 * m, x.h - 2 * m, x.w / 6, x.colour.darker(0.35f));
    const std::vector<Vec> gem{{x.w / 2, x.h * 0.1f}, {x.w * 0.82f, x.h * 0.38f}, {x.w / 2, x.h * 0.72f}, {x.w * 0.18f, x.h * 0.38f}};
    x.c.fillPolygon(gem, x.colour.lighter(0.2f));
    x.c.fillPolygon({{x.w / 2, x.h * 0.1f}, {x.w * 0.82f, x.h * 0.38f}, {x.w / 2, x.h * 0.38f}}, kWhite.withAlpha(0.3f));
    x.c.strokeRoundRect(m, m, x.w - 2 * m, x.h - 2 * m, x.w / 6, std::max(2.f, x.w / 40), x.colour.darker(0.6f));
    if (x.p.label.empty()) return;
    const float band = x.h * 0.3f;
    x.c.text(x.p.label, m + 2, x.h - m - band, x.w - 2 * m - 4, band, captionSize(x, fontFor(x.w, band, 0.75f)), kWhite,
             kInk, true, oneWord(x.p.label));
}

// Extra "foot" widens the bottom border into a band that high: the big head frames hold their
// portrait 17 points above their bottom, so the picture stands on the band instead of over a gap.
void frame(Ctx& x) {
    const float t = std::max(3.f, std::min(x.w, x.h) / 18);
    const auto footAt = x.p.extra.find("foot");
    const float foot =
        footAt == x.p.extra.end() ? t : std::clamp(static_cast<float>(std::atof(footAt->second.c_str())), t, x.h / 2);
    x.c.strokeRoundRect(0, 0, x.w, x.h, t * 2, t, x.colour);
    if (foot > t) {
        // The lower rows of the frame's own outline, so the band keeps its rounded corners.
        Canvas band(static_cast<int>(x.w), static_cast<int>(std::ceil(foot)));
        band.fillRoundRect(0, std::ceil(foot) - x.h, x.w, x.h, t * 2, x.colour);
        x.c.draw(band, 0, static_cast<int>(x.h - std::ceil(foot)));
    }
    x.c.strokeRoundRect(t, t, x.w - 2 * t, x.h - t - foot, t, 1, x.colour.darker(0.5f));
    if (!x.p.label.empty())
        x.c.text(x.p.label, x.w * 0.6f, t, x.w * 0.4f - t, x.h * 0.35f, fontFor(x.w, x.h * 0.35f, 0.8f), x.colour, kInk,
                 true, oneWord(x.p.label));
}

void bar(Ctx& x) {
    x.c.fillRect(0, 0, x.w, x.h, x.colour);
    x.c.fillRect(0, 0, x.w, std::max(1.f, x.h / 3), x.colour.lighter(0.35f));
}

void ground(Ctx& x) {
    x.c.fillRect(0, 0, x.w, x.h, x.colour);
    Lcg g{Painter::hash(x.p.name)};
    for (int i = 0; i < 90; ++i) {
        const bool light = g.next() < 0.5f;
        x.c.fillEllipse(g.next() * x.w, g.next() * x.h, 6 + g.next() * 22, 3 + g.next() * 8,
                        (light ? x.colour.lighter(0.18f) : x.colour.darker(0.18f)).withAlpha(0.6f));
    }
    // The battle grid: columns step by 95 from 33, rows by 96.
    const Colour lineC = x.colour.darker(0.35f).withAlpha(0.35f);
    for (int c = 0; c <= 6; ++c) x.c.fillRect(33 + 95.f * c - 0.5f, 0, 1, x.h, lineC);
    for (float y = 0; y <= x.h; y += 96) x.c.fillRect(33, y - 0.5f, 95 * 6, 1, lineC);
}

void effect(Ctx& x) {
    const float rx = x.w / 2, ry = x.h / 2;
    x.c.fillEllipse(rx, ry, rx - 1, ry - 1, x.colour.withAlpha(0.35f));
    x.c.fillEllipse(rx, ry, (rx - 1) * 0.7f, (ry - 1) * 0.7f, x.colour.withAlpha(0.8f));
    x.c.fillEllipse(rx, ry, (rx - 1) * 0.35f, (ry - 1) * 0.35f, kWhite.withAlpha(0.9f));
    if (x.w >= 40 && x.h >= 40 && !x.p.label.empty())
        x.c.text(x.p.label, 1, ry - 9, x.w - 2, 18, 12, kWhite, kInk);
}

// An arrow pointing along dir: "up", "down", "left", "right" (the default), or "up-right", along the
// diagonal from the bottom-left corner to the top-right one (a drag from one cell to the next diagonally).
void arrow(Ctx& x) {
    const std::string dir = x.p.extra.count("dir") ? x.p.extra.at("dir") : "right";
    std::vector<Vec> pts;
    const float w = x.w, h = x.h;
    if (dir == "up-right") {
        // The right-pointing shape laid along the diagonal, its tip and tail just inside the corners.
        const float diagonal = std::sqrt(w * w + h * h);
        const Vec along{w / diagonal, -h / diagonal}, across{h / diagonal, w / diagonal};
        const float half = diagonal / 2 - 4, head = std::min(w, h) * 0.28f, shaft = std::min(w, h) * 0.1f;
        const float neck = half - std::min(w, h) * 0.42f;
        const Vec shape[] = {{-half + shaft, -shaft}, {neck, -shaft}, {neck, -head}, {half, 0},
                             {neck, head},           {neck, shaft},  {-half + shaft, shaft}};
        for (const Vec& s : shape)
            pts.push_back({w / 2 + along.x * s.x + across.x * s.y, h / 2 + along.y * s.x + across.y * s.y});
    } else if (dir == "down") pts = {{w * 0.3f, 2}, {w * 0.7f, 2}, {w * 0.7f, h * 0.45f}, {w - 2, h * 0.45f}, {w / 2, h - 2}, {2, h * 0.45f}, {w * 0.3f, h * 0.45f}};
    else if (dir == "up") pts = {{w / 2, 2}, {w - 2, h * 0.55f}, {w * 0.7f, h * 0.55f}, {w * 0.7f, h - 2}, {w * 0.3f, h - 2}, {w * 0.3f, h * 0.55f}, {2, h * 0.55f}};
    else pts = {{2, h * 0.3f}, {w * 0.55f, h * 0.3f}, {w * 0.55f, 2}, {w - 2, h / 2}, {w * 0.55f, h - 2}, {w * 0.55f, h * 0.7f}, {2, h * 0.7f}};
    if (dir == "left")
        for (auto& p : pts) p.x = w - p.x;
    x.c.fillPolygon(pts, x.colour.darker(0.6f));
    for (auto& p : pts) p = {w / 2 + (p.x - w / 2) * 0.82f, h / 2 + (p.y - h / 2) * 0.82f};
    x.c.fillPolygon(pts, x.colour);
}

void tick(Ctx& x) {
    const float t = std::max(3.f, x.w / 7);
    x.c.line({x.w * 0.18f, x.h * 0.52f}, {x.w * 0.42f, x.h * 0.78f}, t + 2, kInk);
    x.c.line({x.w * 0.42f, x.h * 0.78f}, {x.w * 0.84f, x.h * 0.2f}, t + 2, kInk);
    x.c.line({x.w * 0.18f, x.h * 0.52f}, {x.w * 0.42f, x.h * 0.78f}, t, x.colour);
    x.c.line({x.w * 0.42f, x.h * 0.78f}, {x.w * 0.84f, x.h * 0.2f}, t, x.colour);
}

void rays(Ctx& x) {
    const float cx = x.w / 2, cy = x.h / 2, r = std::min(cx, cy);
    for (int i = 0; i < 12; ++i) {
        const float a0 = i * 2 * kPi / 12, a1 = a0 + kPi / 24;
        x.c.fillPolygon({{cx, cy}, {cx + std::cos(a0) * r, cy + std::sin(a0) * r}, {cx + std::cos(a1) * r, cy + std::sin(a1) * r}},
                        x.colour.withAlpha(0.55f));
    }
    x.c.fillCircle(cx, cy, r * 0.2f, x.colour.withAlpha(0.8f));
}

void ring(Ctx& x) { x.c.strokeCircle(x.w / 2, x.h / 2, std::min(x.w, x.h) / 2 - 4, 4, x.colour.withAlpha(0.85f)); }

void star(Ctx& x) {
    std::vector<Vec> pts;
    const float cx = x.w / 2, cy = x.h / 2 + x.h * 0.04f, r = std::min(x.w, x.h) / 2 - 1;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? r * 0.45f : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    x.c.fillPolygon(pts, x.colour.darker(0.45f));
    for (auto& p : pts) p = {cx + (p.x - cx) * 0.8f, cy + (p.y - cy) * 0.8f};
    x.c.fillPolygon(pts, x.colour);
}

void spinner(Ctx& x) {
    const float cx = x.w / 2, cy = x.h / 2, r = std::min(cx, cy) * 0.7f;
    for (int i = 0; i < 8; ++i) {
        const float a = i * 2 * kPi / 8;
        x.c.fillCircle(cx + std::cos(a) * r, cy + std::sin(a) * r, std::min(cx, cy) * 0.16f, x.colour.withAlpha(0.25f + 0.75f * i / 7));
    }
}

void cloud(Ctx& x) {
    const Colour c = x.colour.withAlpha(0.85f);
    x.c.fillEllipse(x.w * 0.3f, x.h * 0.6f, x.w * 0.22f, x.h * 0.3f, c);
    x.c.fillEllipse(x.w * 0.5f, x.h * 0.45f, x.w * 0.25f, x.h * 0.38f, c);
    x.c.fillEllipse(x.w * 0.72f, x.h * 0.6f, x.w * 0.22f, x.h * 0.3f, c);
    x.c.fillRoundRect(x.w * 0.1f, x.h * 0.6f, x.w * 0.8f, x.h * 0.3f, x.h * 0.15f, c);
}

// A crane in flight; the frame number sets the wing beat, so the frames play as a loop.
void crane(Ctx& x) {
    const int frame = x.p.extra.count("frame") ? std::atoi(x.p.extra.at("frame").c_str()) : 1;
    const float beat = std::sin((frame - 1) * 2 * kPi / 12);
    const float cx = x.w * 0.5f, cy = x.h * 0.55f;
    const Colour white = Colour::hex(0xf7f7f2), black = Colour::hex(0x222222);
    const float tip = cy - beat * x.h * 0.38f;
    x.c.fillPolygon({{cx - 8, cy - 4}, {cx - x.w * 0.45f, tip}, {cx - x.w * 0.2f, cy + 6}}, white);
    x.c.fillPolygon({{cx + 8, cy - 4}, {cx + x.w * 0.45f, tip}, {cx + x.w * 0.2f, cy + 6}}, white);
    x.c.fillPolygon({{cx - x.w * 0.45f, tip}, {cx - x.w * 0.36f, tip + 6}, {cx - x.w * 0.3f, tip + (cy - tip) * 0.3f}}, black);
    x.c.fillPolygon({{cx + x.w * 0.45f, tip}, {cx + x.w * 0.36f, tip + 6}, {cx + x.w * 0.3f, tip + (cy - tip) * 0.3f}}, black);
    x.c.fillEllipse(cx, cy, x.w * 0.14f, x.h * 0.08f, white);
    x.c.line({cx + x.w * 0.12f, cy}, {cx + x.w * 0.3f, cy - x.h * 0.1f}, 3, white);  // neck
    x.c.fillCircle(cx + x.w * 0.31f, cy - x.h * 0.1f, 4, Colour::hex(0xd62828));   // red crown
    x.c.line({cx + x.w * 0.33f, cy - x.h * 0.1f}, {cx + x.w * 0.4f, cy - x.h * 0.08f}, 2, Colour::hex(0x9c8b4a));
    x.c.line({cx - x.w * 0.12f, cy + 2}, {cx - x.w * 0.32f, cy + x.h * 0.06f}, 2, black);  // legs
}

// A speech bubble: a white rounded body with its tail at the bottom, 26 pixels in from the left edge,
// its tip on the bottom edge (where the bubble meets its speaker).
void bubble(Ctx& x) {
    const float tail = std::min(40.f, x.h / 4);
    const float body = x.h - tail;
    const float t = 3;
    const Colour edge = x.colour.darker(0.6f);
    x.c.fillRoundRect(0, 0, x.w, body, 18, edge);
    x.c.fillPolygon({{10, body - 4}, {48, body - 4}, {26, x.h}}, edge);
    x.c.fillRoundRect(t, t, x.w - 2 * t, body - 2 * t, 15, x.colour);
    x.c.fillPolygon({{10 + t * 1.5f, body - 2 * t}, {48 - t * 1.5f, body - 2 * t}, {26, x.h - t * 2.2f}}, x.colour);
}

// A stove of the furnaces: a bronze tripod cauldron on its fire, with a lid and two ears, on nothing.
// Extra "variant" picks its ornament: 1 plain, 2 bands, 3 carved zigzags, 4 phoenix feathers, 5 a
// coiled dragon, 6 the eight trigrams.
void stove(Ctx& x) {
    const int variant = x.p.extra.count("variant") ? std::atoi(x.p.extra.at("variant").c_str()) : 1;
    const float w = x.w, h = x.h, cx = w / 2;
    const Colour body = x.colour, dark = x.colour.darker(0.5f), light = x.colour.lighter(0.35f);
    const Colour trim = variant >= 4 ? Colour::hex(0xe8c25a) : x.colour.lighter(0.2f);
    // The fire between the legs.
    const float fireTop = h * 0.72f, ground = h - 4;
    for (int i = 0; i < 5; ++i) {
        const float fx = cx + (i - 2) * w * 0.09f, fh = (i % 2 ? 0.16f : 0.22f) * h;
        x.c.fillPolygon({{fx - w * 0.06f, ground}, {fx, ground - fh}, {fx + w * 0.06f, ground}}, Colour::hex(0xe8541e, 0.9f));
        x.c.fillPolygon({{fx - w * 0.03f, ground}, {fx, ground - fh * 0.6f}, {fx + w * 0.03f, ground}}, Colour::hex(0xffd23f));
    }
    // Three legs.
    for (const float lx : {cx - w * 0.26f, cx - w * 0.02f, cx + w * 0.22f}) {
        x.c.fillRoundRect(lx - 1, fireTop - h * 0.06f, w * 0.08f + 2, ground - fireTop + h * 0.06f, 4, dark.darker(0.3f));
        x.c.fillRoundRect(lx, fireTop - h * 0.06f, w * 0.08f, ground - fireTop + h * 0.06f - 1, 4, dark);
    }
    // The belly, its shine and its rim.
    const float top = h * 0.36f, bottom = h * 0.76f, half = w * 0.38f;
    x.c.fillRoundRect(cx - half - 2, top - 2, 2 * half + 4, bottom - top + 4, w * 0.16f, dark.darker(0.3f));
    x.c.fillRoundRect(cx - half, top, 2 * half, bottom - top, w * 0.15f, body);
    x.c.fillRoundRect(cx - half + w * 0.06f, top + h * 0.06f, w * 0.07f, (bottom - top) * 0.6f, w * 0.03f, light.withAlpha(0.6f));
    const float bandY = top + (bottom - top) * 0.45f;
    switch (variant) {
        case 2:
            for (const float by : {top + (bottom - top) * 0.25f, top + (bottom - top) * 0.7f})
                x.c.fillRect(cx - half + 4, by, 2 * half - 8, h * 0.025f, trim);
            break;
        case 3:
            for (int i = 0; i < 8; ++i) {
                const float zx = cx - half + 10 + i * (2 * half - 20) / 8, step = (2 * half - 20) / 16;
                x.c.line({zx, bandY}, {zx + step, bandY - h * 0.05f}, 2.5f, trim);
                x.c.line({zx + step, bandY - h * 0.05f}, {zx + 2 * step, bandY}, 2.5f, trim);
            }
            break;
        case 4:
            for (int i = -2; i <= 2; ++i) {
                const float fx = cx + i * w * 0.12f;
                x.c.fillEllipse(fx, bandY, w * 0.045f, h * 0.06f, trim);
                x.c.fillEllipse(fx, bandY + h * 0.01f, w * 0.02f, h * 0.03f, body.darker(0.3f));
            }
            break;
        case 5:
            for (int i = 0; i < 12; ++i) {
                const float t0 = i / 12.f, t1 = (i + 1) / 12.f;
                const auto wave = [&](float t) { return Vec{cx - half + 8 + t * (2 * half - 16), bandY + std::sin(t * 3 * kPi) * h * 0.06f}; };
                x.c.line(wave(t0), wave(t1), 4, trim);
            }
            x.c.fillCircle(cx + half - 14, bandY - h * 0.02f, w * 0.035f, trim);  // the dragon's head
            break;
        case 6: {
            x.c.fillCircle(cx, bandY, w * 0.13f, trim);
            for (int i = 0; i < 8; ++i) {
                const float a = i * kPi / 4;
                const Vec c{cx + std::cos(a) * w * 0.09f, bandY + std::sin(a) * w * 0.09f};
                x.c.line({c.x - std::sin(a) * 5, c.y + std::cos(a) * 5}, {c.x + std::sin(a) * 5, c.y - std::cos(a) * 5}, 2, dark);
            }
            x.c.fillCircle(cx, bandY, w * 0.035f, dark);
            break;
        }
        default: break;
    }
    x.c.fillRoundRect(cx - half - w * 0.05f, top - h * 0.04f, 2 * half + w * 0.1f, h * 0.06f, 5, dark.darker(0.2f));
    x.c.fillRoundRect(cx - half - w * 0.04f, top - h * 0.035f, 2 * half + w * 0.08f, h * 0.045f, 4, trim);
    // The ears, rising from the rim.
    for (const float ex : {cx - half + w * 0.06f, cx + half - w * 0.06f}) {
        x.c.strokeRoundRect(ex - w * 0.06f, top - h * 0.16f, w * 0.12f, h * 0.13f, 5, std::max(3.f, w * 0.025f), dark);
    }
    // The domed lid and its knob, smoke curling from it.
    x.c.fillEllipse(cx, top - h * 0.045f, half * 0.82f, h * 0.09f, dark.darker(0.2f));
    x.c.fillEllipse(cx, top - h * 0.05f, half * 0.78f, h * 0.08f, body.lighter(0.1f));
    x.c.fillRect(cx - half * 0.8f, top - h * 0.05f, half * 1.6f, h * 0.02f, body.lighter(0.1f));
    x.c.fillCircle(cx, top - h * 0.14f, w * 0.04f, trim);
    for (int i = 0; i < 3; ++i)
        x.c.fillCircle(cx + std::sin(i * 1.7f) * w * 0.05f, top - h * 0.2f - i * h * 0.05f, w * (0.03f - i * 0.006f),
                       Colour::hex(0xdddddd, 0.5f - i * 0.12f));
}

// A good of the warehouse, drawn as what it is in its quality's colour over a dark ground: extra "kind"
// peach (a peach of the immortals), phoenix (a phoenix chick) or fruit (the manfruit). It stands in a
// battle cell too, so it keeps a unit's dark foot band.
void good(Ctx& x) {
    const std::string kind = x.p.extra.count("kind") ? x.p.extra.at("kind") : "peach";
    const float w = x.w, h = x.h, m = std::max(2.f, w / 30), cx = w / 2;
    const Colour c = x.colour, deep = x.colour.darker(0.5f), shine = x.colour.lighter(0.5f);
    x.c.fillRoundRect(m, m, w - 2 * m, h - 2 * m, w / 8, Colour::hex(0x2b2420));
    x.c.strokeRoundRect(m, m, w - 2 * m, h - 2 * m, w / 8, std::max(2.f, w / 40), deep);
    const Colour leaf = Colour::hex(0x2f7d32);
    if (kind == "phoenix") {
        const float cy = h * 0.42f;
        for (int i = 0; i < 3; ++i) {  // the tail
            const float a = 0.5f + i * 0.35f;
            x.c.fillPolygon({{cx - w * 0.05f, cy + h * 0.06f},
                             {cx - w * 0.36f, cy - h * 0.22f + i * h * 0.14f},
                             {cx - w * 0.3f + a, cy - h * 0.12f + i * h * 0.14f}},
                            i == 1 ? shine : c.darker(0.2f));
        }
        x.c.fillEllipse(cx + w * 0.02f, cy + h * 0.05f, w * 0.2f, h * 0.14f, c);      // body
        x.c.fillPolygon({{cx - w * 0.08f, cy}, {cx + w * 0.14f, cy - h * 0.02f}, {cx - w * 0.02f, cy + h * 0.14f}}, shine);  // wing
        x.c.fillCircle(cx + w * 0.2f, cy - h * 0.12f, w * 0.09f, c);                 // head
        x.c.fillPolygon({{cx + w * 0.16f, cy - h * 0.2f}, {cx + w * 0.2f, cy - h * 0.33f}, {cx + w * 0.24f, cy - h * 0.19f}}, shine);  // crest
        x.c.fillPolygon({{cx + w * 0.28f, cy - h * 0.14f}, {cx + w * 0.37f, cy - h * 0.1f}, {cx + w * 0.28f, cy - h * 0.08f}},
                        Colour::hex(0xf5b041));  // beak
        x.c.fillCircle(cx + w * 0.22f, cy - h * 0.13f, w * 0.02f, kInk);
    } else if (kind == "fruit") {
        const float cy = h * 0.42f;
        x.c.fillEllipse(cx, cy + h * 0.04f, w * 0.22f, h * 0.2f, c);                 // the body
        x.c.fillCircle(cx, cy - h * 0.14f, w * 0.13f, c);                            // the head
        x.c.fillEllipse(cx - w * 0.07f, cy + h * 0.0f, w * 0.05f, h * 0.1f, shine.withAlpha(0.6f));
        for (const float s : {-1.f, 1.f}) {                                          // little arms
            x.c.line({cx + s * w * 0.17f, cy - h * 0.02f}, {cx + s * w * 0.27f, cy + h * 0.06f}, std::max(2.f, w / 30), c.darker(0.15f));
            x.c.fillCircle(cx + s * w * 0.045f, cy - h * 0.15f, w * 0.018f, kInk);  // eyes
        }
        x.c.fillPolygon({{cx, cy - h * 0.26f}, {cx - w * 0.14f, cy - h * 0.36f}, {cx - w * 0.02f, cy - h * 0.25f}}, leaf);
        x.c.fillPolygon({{cx, cy - h * 0.26f}, {cx + w * 0.14f, cy - h * 0.36f}, {cx + w * 0.02f, cy - h * 0.25f}}, leaf);
    } else {
        const float cy = h * 0.44f, r = w * 0.24f;
        x.c.fillCircle(cx - r * 0.3f, cy, r, c);
        x.c.fillCircle(cx + r * 0.3f, cy, r, c);
        x.c.fillPolygon({{cx - r * 1.1f, cy - r * 0.3f}, {cx, cy - r * 1.45f}, {cx + r * 1.1f, cy - r * 0.3f}}, c);  // the tip
        x.c.line({cx, cy - r * 1.2f}, {cx - r * 0.15f, cy + r * 0.8f}, std::max(1.5f, w / 50), deep);               // the crease
        x.c.fillEllipse(cx - r * 0.6f, cy - r * 0.2f, r * 0.25f, r * 0.4f, shine.withAlpha(0.7f));
        x.c.fillEllipse(cx - r * 0.55f, cy - r * 1.3f, r * 0.45f, r * 0.2f, leaf);
        x.c.fillEllipse(cx + r * 0.5f, cy - r * 1.35f, r * 0.45f, r * 0.2f, leaf);
    }
    const float band = h * 0.3f;
    x.c.fillRoundRect(m, h - m - band, w - 2 * m, band, w / 10, kInk.withAlpha(0.7f));
}

// Nothing: a holder for the parts painted over it.
void none(Ctx&) {}

const std::map<std::string, std::function<void(Ctx&)>>& looks() {
    static const std::map<std::string, std::function<void(Ctx&)>> m = {
        {"panel", panel}, {"background", background}, {"splash", splash}, {"button", button}, {"stone", stone},
        {"tab", tab}, {"label", label}, {"portrait", portrait}, {"icon", icon}, {"item", item}, {"frame", frame},
        {"bar", bar}, {"ground", ground}, {"effect", effect}, {"arrow", arrow}, {"tick", tick}, {"rays", rays},
        {"ring", ring}, {"star", star}, {"spinner", spinner}, {"cloud", cloud}, {"crane", crane},
        {"well", well}, {"trim", trim}, {"bubble", bubble}, {"stove", stove}, {"good", good}, {"none", none},
    };
    return m;
}

Colour defaultColour(const PictureEntry& p) {
    if (p.look == "button") return Painter::nameColour(p.name, 0.6f, 0.7f);
    if (p.look == "stone") return Colour::hex(0x7d8590);
    if (p.look == "panel") return Painter::nameColour(p.name, 0.35f, 0.42f);
    if (p.look == "portrait") return Painter::nameColour(p.name, 0.5f, 0.62f);
    if (p.look == "frame") return Colour::hex(0xe8d8a0);
    if (p.look == "well") return Colour::hex(0x1c140e);
    // An item's large picture ("Sword_l") is the same thing as its icon ("Sword"), in the same colour.
    if (p.look == "item" && p.name.size() > 2 && p.name.ends_with("_l"))
        return Painter::nameColour(p.name.substr(0, p.name.size() - 2));
    if (p.look == "trim") return Colour::hex(0xc9a45c);
    return Painter::nameColour(p.name);
}

}  // namespace

std::uint32_t Painter::hash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
    return h;
}

Colour Painter::nameColour(const std::string& name, float s, float v) {
    const float hue = (hash(name) % 360) / 60.f;
    const float c = v * s, xx = c * (1 - std::fabs(std::fmod(hue, 2.f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0: r = c, g = xx; break;
        case 1: r = xx, g = c; break;
        case 2: g = c, b = xx; break;
        case 3: g = xx, b = c; break;
        case 4: r = xx, b = c; break;
        default: r = c, b = xx; break;
    }
    return {r + m, g + m, b + m, 1};
}

bool Painter::hasLook(const std::string& look) { return looks().count(look) != 0; }

Canvas Painter::paint(const PictureEntry& entry) {
    if (entry.inset != PictureEntry::Inset{}) {
        PictureEntry inner = entry;
        inner.inset = {};
        inner.parts.clear();
        inner.width = entry.width - entry.inset.left - entry.inset.right;
        inner.height = entry.height - entry.inset.top - entry.inset.bottom;
        Canvas canvas(entry.width, entry.height);
        canvas.draw(paint(inner), entry.inset.left, entry.inset.top);
        for (const PictureEntry& part : entry.parts) canvas.draw(paint(part), part.x, part.y);
        return canvas;
    }
    Canvas canvas(entry.width, entry.height);
    Ctx ctx{entry, canvas, static_cast<float>(entry.width), static_cast<float>(entry.height),
            entry.colour ? Colour::hex(*entry.colour) : defaultColour(entry)};
    const auto& m = looks();
    const auto it = m.find(entry.look);
    (it == m.end() ? m.at("panel") : it->second)(ctx);
    for (const PictureEntry& part : entry.parts) canvas.draw(paint(part), part.x, part.y);
    return canvas;
}

}  // namespace assetgen
