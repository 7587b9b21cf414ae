// Draws the application icon (the desktop menu's, the package's) at every size the freedesktop
// icon theme asks for.
//
//   tallgrass_gen_icons OUTPUT_DIR
//
// Writes OUTPUT_DIR/icons/hicolor/<N>x<N>/apps/tallgrass.png for N = 16 ... 512. Each size is
// drawn from the same shapes in unit coordinates rather than scaled down from the largest, so
// the small ones stay sharp; below 48 pixels the grass and the reticle's fine ticks are left out.

#include "canvas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace tg;

namespace {

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

Image icon(int size)
{
    const float k = static_cast<float>(size);
    auto at = [k](float x, float y) { return Vec2{x * k, y * k}; };
    const bool detailed = size >= 48;
    Image img(size, size);

    // A rounded tile of evening sky over the savanna.
    const float margin = size >= 32 ? 0.06f : 0.02f;
    const Sdf tile = sdf::box(at(0.5f, 0.5f), at(0.5f - margin, 0.5f - margin), 0.18f * k);
    const float horizon = 0.64f;
    img.fill(tile, [&](Vec2 p) {
        const float t = clamp01(p.y / (horizon * k));
        Color c = mix(hex(0x1B1030), hex(0x7A2E3A), clamp01(t * 1.4f - 0.2f));
        c = mix(c, hex(0xF29A3A), clamp01((t - 0.62f) / 0.38f));
        const float d = length(p - at(0.62f, horizon)) / k;
        return mix(c, hex(0xFFD27A), clamp01(std::exp(-d / 0.16f) * 0.85f));
    });
    const Sdf inside = sdf::grow(tile, -0.5f);
    auto within = [&](const Sdf& s) { return sdf::intersect(s, inside); };

    // The sun on the horizon, the ground in silhouette.
    img.fill(within(sdf::circle(at(0.62f, horizon), 0.11f * k)), hex(0xFFE7A0));
    const Color dark = hex(0x120A0C);
    img.fill(within([&](Vec2 p) { return (horizon - 0.01f) * k - p.y + 0.015f * k * std::sin(p.x / k * 9.0f); }), dark);

    // An acacia: forked trunk, flat crown.
    std::vector<Sdf> tree = {
        sdf::tapered(at(0.30f, 0.66f), at(0.31f, 0.50f), 0.030f * k, 0.020f * k),
        sdf::tapered(at(0.31f, 0.52f), at(0.22f, 0.42f), 0.016f * k, 0.010f * k),
        sdf::tapered(at(0.31f, 0.52f), at(0.40f, 0.42f), 0.016f * k, 0.010f * k),
        sdf::ellipse(at(0.31f, 0.40f), 0.17f * k, 0.045f * k),
        sdf::ellipse(at(0.22f, 0.415f), 0.08f * k, 0.03f * k),
        sdf::ellipse(at(0.42f, 0.41f), 0.08f * k, 0.03f * k),
    };
    img.fill(within(sdf::unite(std::move(tree))), dark);

    // Grass blades along the bottom edge.
    if (detailed) {
        Rng rng(181);
        for (int b = 0; b < 46; ++b) {
            const float x = rng.range(0.08f, 0.92f);
            const float h = rng.range(0.07f, 0.16f);
            const float lean = rng.range(-0.35f, 0.35f);
            const Vec2 root = at(x, horizon + 0.05f);
            const Vec2 tip = root + Vec2{std::sin(lean), -std::cos(lean)} * (h * k);
            img.fill(within(sdf::tapered(root, tip, 0.010f * k, 0.002f * k)), dark);
        }
    }

    // A deer on the horizon, facing left.
    std::vector<Sdf> deer = {
        sdf::ellipse(at(0.600f, 0.560f), 0.075f * k, 0.034f * k),
        sdf::tapered(at(0.545f, 0.552f), at(0.515f, 0.485f), 0.020f * k, 0.012f * k),
        sdf::ellipse(at(0.498f, 0.478f), 0.026f * k, 0.014f * k, -0.35f),
        sdf::segment(at(0.520f, 0.468f), at(0.535f, 0.420f), 0.005f * k),
        sdf::segment(at(0.528f, 0.440f), at(0.548f, 0.425f), 0.004f * k),
        sdf::segment(at(0.510f, 0.468f), at(0.498f, 0.425f), 0.005f * k),
        sdf::segment(at(0.503f, 0.443f), at(0.485f, 0.430f), 0.004f * k),
        sdf::tapered(at(0.672f, 0.548f), at(0.690f, 0.575f), 0.010f * k, 0.004f * k),
    };
    for (float x : {0.548f, 0.566f, 0.632f, 0.652f})
        deer.push_back(sdf::tapered(at(x, 0.575f), at(x + 0.004f, 0.650f), 0.011f * k, 0.006f * k));
    img.fill(within(sdf::unite(std::move(deer))), dark);

    // The rifle scope's reticle over it: a ring and a cross with a gap, on a soft shadow.
    const Vec2 c = at(0.585f, 0.535f);
    const float r = 0.255f * k;
    const float line = std::max(0.8f, 0.016f * k);
    const float gap = 0.07f * k;
    std::vector<Sdf> reticle = {sdf::ring(c, r, line)};
    for (Vec2 d : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
        // Thick posts from the rim in, thin lines at the centre.
        reticle.push_back(sdf::segment(c + d * (r * 1.12f), c + d * (r * 0.55f), line * 1.1f));
        reticle.push_back(sdf::segment(c + d * (r * 0.55f), c + d * gap, line * 0.45f));
    }
    const Sdf scope = within(sdf::unite(std::move(reticle)));
    Image shade(size, size);
    shade.fill(sdf::grow(scope, line * 0.6f), hex(0x000000, 0.5f), 1.5f);
    img.composite(shade, 1.0f, std::max(1, size / 96), std::max(1, size / 96));
    img.fill(scope, hex(0xF4F1E6));
    img.fill(within(sdf::circle(c, std::max(0.9f, line * 0.7f))), hex(0xFF3B30));

    // A thin dark rim keeps the tile apart from light panels.
    img.fill(sdf::subtract(tile, sdf::grow(tile, -std::max(1.0f, 0.012f * k))), hex(0x000000, 0.45f));
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / "icons" / "hicolor" / (n + "x" + n) / "apps";
        std::filesystem::create_directories(dir);
        const std::filesystem::path file = dir / "tallgrass.png";
        if (!icon(size).writePng(file.string())) {
            std::fprintf(stderr, "failed to write %s\n", file.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
