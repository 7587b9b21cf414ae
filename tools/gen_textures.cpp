// Paints every texture, sprite and UI image the game loads.
//
//   tallgrass_gen_textures OUTPUT_DIR [NAME_FILTER...]
//
// Writes OUTPUT_DIR/<name>.png (e.g. Images/Icons/Pause.png). With filters,
// only images whose name contains one of them are written.

#include "canvas.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

using namespace tg;

namespace {

// Angles here are in radians, and y grows downwards in these images, so a growing angle turns
// clockwise on screen: 0 points right, kPi / 2 down, and -kPi / 2 up.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2.0f * kPi;

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Eased step from 0 at e0 to 1 at e1, flat beyond both ends. The edges may be given in reverse for
// a falling step: smooth(1.15, 0.6, x) is 1 at x = 0.6 and 0 at x = 1.15. They must not be equal,
// because their difference is the divisor.
float smooth(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
float deg(float d) { return d * kPi / 180.0f; }

// Top-to-bottom gradient as a Paint. The closure copies the colours and limits, so it can outlive
// this call. Points above y0 get the pure top colour and points below y1 the pure bottom one; y0
// and y1 must differ.
Paint vertical(float y0, float y1, Color top, Color bottom)
{
    return [=](Vec2 p) { return mix(top, bottom, clamp01((p.y - y0) / (y1 - y0))); };
}

// Gradient by distance from c, reaching the outer colour at r and holding it beyond. Callers often
// put c up and to the left of the shape's own centre, which makes a flat disc look lit from that
// side.
Paint radial(Vec2 c, float r, Color inner, Color outer)
{
    return [=](Vec2 p) { return mix(inner, outer, clamp01(length(p - c) / r)); };
}

// Per-pixel painter for full-image procedural textures; (u, v) is the pixel centre in 0..1.
void paintPixels(Image& img, const std::function<Color(float u, float v, int x, int y)>& f)
{
    // Pixels are visited row by row and overwritten, not blended. Painters that draw random
    // numbers per pixel depend on this order for a repeatable result.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The half pixel samples at the centre: on a 256-wide image u runs from about 0.002 to
            // 0.998. The last column therefore sits one full step before the first column of the
            // next tile, and no sample is doubled at the seam.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(img.width());
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(img.height());
            img.at(x, y) = f(u, v, x, y);
        }
}

// Diffuse light from the upper left over a tileable height field, 1 = flat.
std::vector<float> lightHeightField(const std::vector<float>& h, int w, int hh, float strength)
{
    std::vector<float> out(h.size());
    // Direction to the light, very nearly of unit length. Negative x and y mean left and up. A
    // level surface gets exactly lz, so dividing by it at the end makes flat ground 1 and lets
    // slopes facing the light go up to about 1.72.
    const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
    const float flat = lz;
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < w; ++x) {
            // Neighbours wrap around the edges so the lighting tiles like the heights do. The size
            // is added before the modulo because % keeps the sign in C++: -1 becomes w - 1 instead
            // of a negative index.
            auto at = [&](int ax, int ay) { return h[static_cast<size_t>(((ay + hh) % hh) * w + ((ax + w) % w))]; };
            // Central difference: the height change across two pixels, halved, gives the slope per
            // pixel. With strength 28, a difference of 0.02 between the two neighbours becomes a
            // slope of 0.28.
            const float dx = (at(x + 1, y) - at(x - 1, y)) * 0.5f * strength;
            const float dy = (at(x, y + 1) - at(x, y - 1)) * 0.5f * strength;
            const float nl = 1.0f / std::sqrt(dx * dx + dy * dy + 1.0f);
            // Dot product of the light with the surface normal (-dx, -dy, 1), normalised by nl.
            // Ground rising to the right has a positive dx, faces left, and so comes out brighter.
            const float d = (-dx * lx - dy * ly + lz) * nl;
            // Slopes turned away from the light are cut to 0 instead of going negative; callers
            // add their own base brightness so that these areas do not turn black.
            out[static_cast<size_t>(y * w + x)] = std::max(0.0f, d) / flat;
        }
    return out;
}

// Draws `shape` (with bounding box given by `reach` around `centre`) on a tiling
// texture, repeating it across the edges it overlaps so the tile stays seamless.
void fillWrapped(Image& img, Vec2 centre, float reach, const std::function<Sdf(Vec2 offset)>& shapeAt, const Paint& paint, float soft = 1.0f)
{
    const float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    // Tries the shape at its own place and shifted by one tile in each of the eight directions
    // around it. At x = 250 with reach 20 on a 256-wide image, the copy at x = -6 still touches
    // the left edge and is drawn, while the one at 506 is skipped.
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            const Vec2 off{static_cast<float>(ox) * w, static_cast<float>(oy) * h};
            const Vec2 c = centre + off;
            if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > w || c.y - reach > h) continue;
            // The extra pixels around the reach allow for truncation to int and for the soft edge,
            // which would otherwise be cut off.
            const Box area{static_cast<int>(c.x - reach) - 1, static_cast<int>(c.y - reach) - 1, static_cast<int>(c.x + reach) + 2,
                           static_cast<int>(c.y + reach) + 2};
            // The shape is built at the shifted place, but the paint is asked about the unshifted
            // point. Both halves of a shape cut by the border thus get matching colours, and
            // callers can write their paint as if there were no wrapping.
            img.fill(shapeAt(off), [&](Vec2 p) { return paint(p - off); }, soft, area);
        }
}

// ======================================================================
// Animal skins
// ======================================================================

Color furColor(const Noise& n, float u, float v, Color base, Color dark, Color light, float streakiness, int grainX = 64)
{
    // Warping the lookup makes the hair flow in loose waves instead of ruler-straight lines.
    const float wu = u + 0.025f * n.fbm(u, v, 3, 3);
    const float wv = v + 0.02f * n.fbm(u + 0.37f, v, 3, 3);
    // The noise is treated as lying around -1..1 and moved to about 0..1 here, as in most painters
    // below, so that the smooth() limits can be read as fractions.
    const float patch = n.fbm(u, v, 4, 4) * 0.5f + 0.5f;
    // The grain is eight times finer across than down, which stretches the noise into strands
    // running along v. Because of the integer divisions, grainX should be a multiple of 8 and at
    // least 8: 64 gives 64 by 8 here and 128 by 16 for the fine layer.
    const float strands = n.fbmXY(wu, wv, grainX, grainX / 8, 3) * 0.5f + 0.5f;
    const float fine = n.fbmXY(wu, wv, grainX * 2, grainX / 4, 2) * 0.5f + 0.5f;
    Color c = mix(dark, base, smooth(0.2f, 0.75f, patch));
    c = mix(c, light, smooth(0.55f, 0.95f, patch) * 0.5f);
    // Both layers are centred on 0 first, so streakiness changes the contrast and hardly the
    // average brightness. With streakiness 0.55, strands at 0.9 and fine at 0.5, s is 0.22 and the
    // hair is 22% brighter.
    const float s = (strands - 0.5f) * streakiness + (fine - 0.5f) * streakiness * 0.6f;
    return scaled(c, 1.0f + s);
}

// The fixed noise seed matters: the wounded variant calls this function again and needs the same
// fur under its blood. The same holds for the other skins.
Image deerSkin()
{
    Image img(256, 256);
    Noise n(11);
    paintPixels(img, [&](float u, float v, int, int) {
        return furColor(n, u, v, hex(0x9C6B3E), hex(0x6E4526), hex(0xC49A6C), 0.55f);
    });
    return img;
}

// Ordinary fur with spots laid over it. The spot lookup has its own small warp, separate from the
// one inside furColor, and that warp is what makes the discs lumpy.
Image cheetahSkin()
{
    Image img(256, 256);
    Noise n(21);
    paintPixels(img, [&](float u, float v, int, int) {
        Color c = furColor(n, u, v, hex(0xD9A441), hex(0xB07A2A), hex(0xF0D08A), 0.4f);
        // Solid spots, each a slightly lumpy disc of its own size.
        const float wu = u + 0.012f * n.fbm(u, v, 8, 3), wv = v + 0.012f * n.fbm(u + 0.5f, v, 8, 3);
        const Noise::Cell cell = n.worley(wu, wv, 11, 0.85f);
        // The low byte of the cell id picks the size, so one spot keeps one radius over its whole
        // area. The radius runs from 0.22 to 0.32 in cell distance; a byte of 128 gives about
        // 0.27.
        const float r = 0.22f + 0.1f * static_cast<float>(cell.id & 0xFF) / 255.0f;
        // 1 inside the spot and 0 outside, with a rim 0.07 wide. For r = 0.27, a distance of 0.2
        // is fully dark and 0.31 is plain fur.
        const float spot = 1.0f - smooth(r - 0.035f, r + 0.035f, cell.f1);
        // Stopping at 95% lets a little of the fur grain show through the dark spots.
        return mix(c, scaled(hex(0x1C130C), 1.0f + 0.2f * n.fbm(u, v, 32, 2)), spot * 0.95f);
    });
    return img;
}

// Scute rows with a brick offset, the skin creased between them.
float crocodileHeight(const Noise& n, float u, float v, float* tint = nullptr)
{
    // Number of scutes down and across one tile. They are whole numbers so that a whole number of
    // scutes fits into the tile.
    const int rows = 8, cols = 6;
    const float wu = u + 0.01f * n.fbm(u, v, 6, 3);
    const float wv = v + 0.01f * n.fbm(u + 0.3f, v, 6, 3);
    const float y = wv * static_cast<float>(rows);
    const float row = std::floor(y);
    // Each row slides sideways by its own hashed amount, so the joints of neighbouring rows do not
    // line up. The shift is given in columns and is added after scaling.
    const float shift = hashUnit(static_cast<int>(row) % rows, 0, 77);
    const float x = wu * static_cast<float>(cols) + shift;
    // Position inside the scute measured from its centre, -0.5 to 0.5 on both axes.
    const float fx = x - std::floor(x) - 0.5f, fy = y - row - 0.5f;
    // Rounded-rectangle distance inside the scute, 0 at its rim.
    const float qx = std::fabs(fx) - 0.5f + 0.18f, qy = std::fabs(fy) - 0.5f + 0.18f;
    // At the centre both q values are -0.32 and d is -0.5. In the middle of a side d is exactly 0.
    // In the corner of the cell it is about +0.07, so corners lie outside the rounded shape and
    // become part of the crease.
    const float d = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
                    std::min(std::max(qx, qy), 0.0f) - 0.18f;
    // Rises from 0 at the rim to full height 0.16 inside it, which leaves a sloped edge for the
    // light to catch.
    const float scute = smooth(0.0f, 0.16f, -d);
    // Hands back one value per scute rather than per pixel, so the caller can shade whole plates
    // differently. Callers that want just the height may leave the pointer null.
    if (tint) *tint = hashUnit(static_cast<int>(std::floor(x)) % cols, static_cast<int>(row) % rows, 78);
    const float ridge = std::exp(-fx * fx * 40.0f) * 0.25f * scute; // a keel down each scute
    const Noise::Cell small = n.worley(u, v, 40, 0.8f);
    // f2 - f1 falls to 0 where two cells meet, so this draws low grooves between small pebbles. It
    // reads the unwarped u and v and is thus independent of the scute layout.
    const float pebbles = smooth(0.0f, 0.35f, small.f2 - small.f1);
    return scute * 0.75f + ridge + pebbles * 0.15f + n.fbm(u, v, 16, 3) * 0.08f;
}

// Works in two passes. The lighting needs the neighbours of each pixel, so the complete height
// field has to exist before the first pixel is coloured.
Image crocodileSkin()
{
    const int s = 256;
    Image img(s, s);
    Noise n(31);
    // tint takes its size from h, so it has to stay after h in this declaration.
    std::vector<float> h(static_cast<size_t>(s * s)), tint(h.size());
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const size_t i = static_cast<size_t>(y * s + x);
            h[i] = crocodileHeight(n, (static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s, &tint[i]);
        }
    const std::vector<float> light = lightHeightField(h, s, s, 28.0f);
    paintPixels(img, [&](float u, float v, int x, int y) {
        const float hv = h[static_cast<size_t>(y * s + x)];
        // Colour follows height: creases are nearly black green and the raised plates olive. The
        // steps after this add yellowish patches, then the tint of the plate, then the light.
        Color c = mix(hex(0x1E2412), hex(0x4A5530), smooth(0.1f, 0.8f, hv));
        c = mix(c, hex(0x6B6A3A), smooth(0.3f, 1.0f, n.fbm(u, v, 5, 3) * 0.5f + 0.5f) * 0.45f);
        c = scaled(c, 0.8f + 0.35f * tint[static_cast<size_t>(y * s + x)]);
        // Flat ground has light 1 and ends at 1.05 times its colour, while a slope turned fully
        // away keeps 0.55, so shaded creases still show their colour.
        return scaled(c, 0.55f + 0.5f * light[static_cast<size_t>(y * s + x)]);
    });
    return img;
}

// Built like the crocodile skin, with heights first, then light, then colour, but from wrinkles
// and pores instead of plates.
Image hippoSkin()
{
    const int s = 256;
    Image img(s, s);
    Noise n(41);
    std::vector<float> h(static_cast<size_t>(s * s));
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
            const float wrinkles = n.ridgedXY(u, v, 6, 10, 4);
            const Noise::Cell pore = n.worley(u, v, 48, 0.9f);
            // Wrinkles are subtracted, so they are carved into the skin, and squaring them keeps
            // the strong lines while thinning out the weak ones. A pore is a dent of depth 0.08
            // around a cell point that is gone at distance 0.12.
            h[static_cast<size_t>(y * s + x)] = -wrinkles * wrinkles * 0.8f + n.fbm(u, v, 4, 4) * 0.4f - (1.0f - smooth(0.0f, 0.12f, pore.f1)) * 0.08f;
        }
    const std::vector<float> light = lightHeightField(h, s, s, 18.0f);
    paintPixels(img, [&](float u, float v, int x, int y) {
        // Shifting the lookup by 0.21 gives a pattern that does not follow the height field,
        // although both come from the same Noise. The other painters use such offsets for the same
        // reason.
        const float blush = smooth(0.1f, 0.8f, n.fbm(u + 0.21f, v, 3, 4) * 0.5f + 0.5f);
        Color c = mix(hex(0x6E5C68), hex(0x9B7580), blush * 0.55f);
        c = mix(c, hex(0x4E4250), smooth(0.5f, 0.9f, n.fbm(u, v + 0.4f, 5, 3) * 0.5f + 0.5f) * 0.5f);
        return scaled(c, 0.65f + 0.4f * light[static_cast<size_t>(y * s + x)]);
    });
    return img;
}

// The near-black fur needs a stronger streakiness, 0.8, to show strands at all. Grain 48 makes
// them coarser than on the deer: 48 by 6, and 96 by 12 for the fine layer.
Image buffaloSkin()
{
    Image img(256, 256);
    Noise n(51);
    paintPixels(img, [&](float u, float v, int, int) {
        return furColor(n, u, v, hex(0x33241A), hex(0x17100C), hex(0x5A4030), 0.8f, 48);
    });
    return img;
}

// Wounds: a dark hole, a glossy wet blotch around it, a soaked halo in the fur,
// spatter flung to one side and drips running down.
void addBlood(Image& img, uint64_t seed, int wounds, float vividness = 1.0f)
{
    // Every random choice for the wounds comes from this one sequence. Adding, removing or
    // reordering a draw changes everything painted after it.
    Rng rng(seed);
    Noise n(static_cast<uint32_t>(seed));
    // On dark hides the blood must be brighter to read at all.
    const Color wet = scaled(hex(0x7A0C0C), vividness), dried = scaled(hex(0x4A0606), vividness), hole = hex(0x1A0202);
    for (int w = 0; w < wounds; ++w) {
        // The limits assume a 256 by 256 skin. They keep centres 50 pixels from the sides, and the
        // lower limit of 170 leaves 86 pixels below for the drips.
        const Vec2 c{rng.range(50.0f, 206.0f), rng.range(40.0f, 170.0f)};
        const float r = rng.range(13.0f, 23.0f);
        const float seedOffset = rng.uniform();
        // Everything a wound paints (spatter, drips) stays within this box.
        const Box area{static_cast<int>(c.x - r * 5), static_cast<int>(c.y - r * 5), static_cast<int>(c.x + r * 5) + 1,
                       static_cast<int>(c.y + r * 5 + 70) + 1};

        // The soaked halo is painted first so the blotch covers its middle. Its edge softness is
        // larger than the wound radius, so it has no visible outline in the fur.
        img.fill(sdf::circle(c, r * 2.1f), withAlpha(hex(0x2A0808), 0.35f), r * 1.2f, area);

        // The outline is a circle whose radius varies with the direction. The noise is read along
        // a circle, by cosine and sine, not by the angle itself, so the outline closes without a
        // jump where atan2 flips from pi to -pi. seedOffset gives each wound its own outline. n is
        // captured by reference, so the closure must not outlive this call.
        const Sdf blotch = [=, &n](Vec2 p) {
            const Vec2 d = p - c;
            const float a = std::atan2(d.y, d.x);
            const float wobble = n.gradient(std::cos(a) * 2.0f + seedOffset * 10.0f, std::sin(a) * 2.0f, 64, 64, 7) * 0.35f +
                                 n.gradient(std::cos(a) * 5.0f, std::sin(a) * 5.0f + seedOffset * 10.0f, 64, 64, 8) * 0.15f;
            return length(d) - r * (1.0f + wobble);
        };
        const Paint blotchPaint = [=, &n](Vec2 p) {
            const float k = n.fbm(p.x / 64.0f, p.y / 64.0f, 4, 3) * 0.5f + 0.5f;
            return mix(dried, wet, smooth(0.3f, 0.8f, k));
        };
        img.fill(blotch, blotchPaint, 1.3f, area);

        // Drips run down from the lower rim and end in a rounder bead.
        const int drips = rng.integer(2, 4);
        for (int d = 0; d < drips; ++d) {
            // Drips start within 0.7 r of the centre and half a radius below it, on top of the
            // blotch, so their upper ends merge into it.
            const float x = c.x + rng.range(-0.7f, 0.7f) * r;
            const float top = c.y + r * 0.5f;
            // The longest drip, 60 pixels plus its bead, has to fit within the 70 extra pixels
            // that the area box allows below the wound. Raise both together.
            const float len = rng.range(18.0f, 60.0f);
            const float wTop = rng.range(2.2f, 3.8f);
            const Vec2 a{x, top}, b{x + rng.range(-3.0f, 3.0f), top + len};
            // The stream narrows to 0.45 of its top width, and the bead at the end has a radius of
            // 0.85 of it, so the drop is clearly thicker than the trail behind it.
            img.fill(sdf::unite(sdf::tapered(a, b, wTop, wTop * 0.45f), sdf::circle(b + Vec2{0, 1.5f}, wTop * 0.85f)), dried, 1.0f, area);
            img.fill(sdf::tapered(a + Vec2{-wTop * 0.3f, 0}, b + Vec2{-wTop * 0.2f, -2}, wTop * 0.3f, 0.4f), withAlpha(hex(0xB02020), 0.5f), 1.0f, area);
        }

        // Spatter: droplets thrown along one direction, smaller the further they fly.
        const float dir = rng.range(0.0f, kTau);
        const int drops = rng.integer(18, 30);
        for (int k = 0; k < drops; ++k) {
            // The normal spread of 0.6 radians keeps most drops in a cone around dir, with a few
            // strays to the side.
            const float a = dir + rng.gauss() * 0.6f;
            const float dist = r * (1.1f + rng.uniform() * 2.6f);
            const Vec2 p = c + Vec2{std::cos(a), std::sin(a)} * dist;
            // At the nearest distance, 1.1 r, a drop gets a size of 1.25 to 2.75. At the farthest,
            // 3.7 r, the first factor is slightly negative and the lower limit of 0.8 takes over.
            // The biggest drop is thus under 4 pixels long from its centre, well within the
            // 8-pixel box used below.
            const float size = std::max(0.8f, (3.6f - dist / r) * rng.range(0.5f, 1.1f));
            const Color col = mix(wet, dried, rng.uniform());
            img.fill(sdf::ellipse(p, size * 1.4f, size, a), col, 1.0f, {int(p.x) - 8, int(p.y) - 8, int(p.x) + 9, int(p.y) + 9});
        }

        // The hole and a wet glint on the blotch.
        img.fill(sdf::ellipse(c, r * 0.38f, r * 0.3f, rng.range(0.0f, kPi)), radial(c, r * 0.38f, hole, hex(0x3A0404)), 1.2f, area);
        // The glint sits up and to the left, matching the light direction that shaded the skins.
        img.fill(sdf::ellipse(c + Vec2{-r * 0.45f, -r * 0.45f}, r * 0.22f, r * 0.08f, deg(-35)), withAlpha(hex(0xFFD0D0), 0.45f), 1.5f, area);
    }
}

// The skin is taken by value, so the blood goes onto this function's own copy, which is then
// returned.
Image wounded(Image skin, uint64_t seed, int wounds, float vividness = 1.0f)
{
    addBlood(skin, seed, wounds, vividness);
    return skin;
}

// ======================================================================
// HUD
// ======================================================================

Image star2()
{
    Image img(128, 128);
    const Vec2 c{64, 67};
    // Outer radius 58, inner radius 24, five points. Starting at -kPi / 2 puts the first point
    // straight up.
    const auto pts = sdf::starPoints(c, 58, 24, 5, -kPi / 2);
    const Sdf star = sdf::polygon(pts);
    // The grown star in dark brown is painted first; what the real star leaves uncovered becomes a
    // 3-pixel outline. Most buttons and icons below use this same order of edge first, then body.
    img.fill(sdf::grow(star, 3.0f), hex(0x7A4A08), 1.5f);
    img.fill(star, radial({54, 48}, 62, hex(0xFFF1A0), hex(0xE39A14)), 1.5f);
    // Bevel: a lighter inner star, brighter towards the top.
    img.fill(sdf::grow(star, -7.0f), vertical(20, 100, withAlpha(hex(0xFFF8C8), 0.65f), withAlpha(hex(0xF4B935), 0.2f)), 2.5f);
    // The highlight is a circle clipped to the star shrunk by 2 pixels, so the large softness does
    // not put a white haze on the outline.
    img.fill(sdf::intersect(sdf::grow(star, -2.0f), sdf::circle({46, 40}, 30)), withAlpha(hex(0xFFFFFF), 0.25f), 6.0f);
    // dropShadow is given no shape and has to work from what is already painted, so it comes last.
    img.dropShadow(0, 2, 3, 0.4f);
    return img;
}

Image scopeOverlay()
{
    const int s = 1024;
    const float half = 512.0f;
    const Vec2 c{half, half};
    // Lens radius, 491.5 pixels of the 512 available. The wires, posts and dots are derived from
    // it, so they scale together.
    const float R = 0.48f * static_cast<float>(s);
    Image img(s, s);

    // Vignette inside the lens: darkening towards the tube wall.
    paintPixels(img, [&](float, float, int x, int y) {
        const float d = length(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - c);
        // Clear up to 0.68 R, then darkening to 0.9 alpha at the wall. The power of 1.8 delays the
        // darkening, so most of the lens stays bright.
        const float v = std::pow(smooth(R * 0.68f, R, d), 1.8f) * 0.9f;
        return Color{0.0f, 0.0f, 0.0f, v};
    });
    // A shape is a signed distance, negative inside. Turning the sign of a circle around, as here,
    // fills everything outside the lens.
    const Sdf outside = [=](Vec2 p) { return R - length(p - c); };
    img.fill(outside, Color{0, 0, 0, 1}, 1.5f);
    img.fill(sdf::ring(c, R - 5.0f, 4.0f), hex(0x0A0A0A), 1.2f);
    img.fill(sdf::ring(c, R - 10.0f, 1.0f), withAlpha(hex(0x3A3A38), 0.7f), 1.0f);

    const Color ink{0.0f, 0.0f, 0.0f, 0.95f};
    // Fine wires across the lens, heavier posts from the outside that stop short of the centre.
    img.fill(sdf::box(c, {R, 1.1f}, 0.0f), ink, 1.0f);
    img.fill(sdf::box(c, {1.1f, R}, 0.0f), ink, 1.0f);
    // Posts begin 177 pixels from the centre and leave the thin wires alone inside that.
    const float postStart = R * 0.36f, postHalf = 6.0f;
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * kPi / 2.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        // The posts run 10 pixels past the lens rim into the black surround, so no gap shows at
        // the wall.
        const Vec2 from = c + dir * postStart, to = c + dir * (R + 10.0f);
        // Posts taper into the wire over a few pixels so they read as machined, not pasted on.
        img.fill(sdf::unite(sdf::segment(from + dir * 14.0f, to, postHalf), sdf::tapered(from, from + dir * 14.0f, 1.1f, postHalf)), ink, 1.0f);
    }
    // Mil dots on both wires.
    const float spacing = R * 0.075f;
    for (int k = -4; k <= 4; ++k) {
        // The crossing of the wires gets no dot, which keeps the aiming point fine.
        if (k == 0) continue;
        const float o = static_cast<float>(k) * spacing;
        img.fill(sdf::circle(c + Vec2{o, 0}, 3.4f), ink, 1.0f);
        img.fill(sdf::circle(c + Vec2{0, o}, 3.4f), ink, 1.0f);
    }
    return img;
}

Image crosshair(Color color)
{
    Image img(128, 128);
    const Vec2 c{64, 64};
    std::vector<Sdf> parts;
    // Half of the opening left around each tick. An arc runs from 13 to 77 degrees within its
    // quarter, so it covers 64 of 90 degrees.
    const float gap = deg(13);
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * kPi / 2.0f;
        parts.push_back(sdf::arc(c, 30, 2.2f, a + gap, a + kPi / 2 - gap));
        const Vec2 dir{std::cos(a), std::sin(a)};
        // The tick goes from 21 to 44 pixels and so crosses the circle of radius 30 in the middle
        // of the opening.
        parts.push_back(sdf::segment(c + dir * 21.0f, c + dir * 44.0f, 1.9f));
    }
    parts.push_back(sdf::circle(c, 3.2f));
    const Sdf shape = sdf::unite(std::move(parts));
    // Growing the united shape gives one continuous dark edge around the whole figure. Growing the
    // parts one by one on top of each other would draw edges through the joints.
    img.fill(sdf::grow(shape, 2.0f), withAlpha(hex(0x101010), 0.8f), 1.6f);
    img.fill(shape, color, 1.0f);
    return img;
}

// On-target crosshairs that colour-blind players can tell from the idle one by shape as well
// as colour: drawn white (the HUD tints them yellow or cyan) over a dark edge.
Image crosshairRing()
{
    Image img(128, 128);
    const Vec2 c{64, 64};
    const Sdf shape = sdf::unite({sdf::ring(c, 27, 4.2f), sdf::circle(c, 5.0f)});
    img.fill(sdf::grow(shape, 2.2f), withAlpha(hex(0x101010), 0.85f), 1.6f);
    img.fill(shape, hex(0xFFFFFF), 1.0f);
    return img;
}

Image crosshairDiamond()
{
    Image img(128, 128);
    const Vec2 c{64, 64};
    std::vector<Sdf> parts;
    // Four chevrons pointing in at the centre, a diamond with open corners.
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * kPi / 2.0f;
        const Vec2 tip = c + Vec2{std::cos(a), std::sin(a)} * 40.0f;
        // The tip is 40 pixels from the centre and the two arms run back to radius 24, 40 degrees
        // to either side of it.
        const Vec2 l = c + Vec2{std::cos(a + deg(40)), std::sin(a + deg(40))} * 24.0f;
        const Vec2 r = c + Vec2{std::cos(a - deg(40)), std::sin(a - deg(40))} * 24.0f;
        parts.push_back(sdf::segment(tip, l, 3.0f));
        parts.push_back(sdf::segment(tip, r, 3.0f));
    }
    // A square turned by 45 degrees, so the centre mark repeats the diamond and differs from the
    // round dot of the other crosshairs.
    parts.push_back(sdf::box(c, {4.5f, 4.5f}, 0.5f, deg(45)));
    const Sdf shape = sdf::unite(std::move(parts));
    img.fill(sdf::grow(shape, 2.2f), withAlpha(hex(0x101010), 0.85f), 1.6f);
    img.fill(shape, hex(0xFFFFFF), 1.0f);
    return img;
}

// ======================================================================
// UI
// ======================================================================

Image panel()
{
    Image img(256, 256);
    // Half-size 127 on a 256 image leaves one clear pixel on each side for the smoothed edge.
    const Sdf body = sdf::box({128, 128}, {127, 127}, 24);
    img.fill(body, vertical(0, 256, hex(0x1F2722, 0.86f), hex(0x111613, 0.9f)), 1.0f);
    const Sdf border = [body](Vec2 p) { return std::fabs(body(p) + 1.5f) - 1.0f; };
    img.fill(border, hex(0xA9B59A, 0.85f), 1.0f);
    // A faint inner line under the border reads as a bevel.
    const Sdf inner = [body](Vec2 p) { return std::fabs(body(p) + 4.0f) - 0.5f; };
    img.fill(inner, withAlpha(hex(0x000000), 0.35f), 1.0f);
    return img;
}

// Colours of one button look. shine is used for the raised state; the pressed state replaces it
// with shade.
struct ButtonStyle {
    Color top, bottom, border, shine;
};

Image button(const ButtonStyle& st, bool pressed)
{
    Image img(256, 96);
    // The pressed button moves down by 4 pixels, the same distance as the shadow of the raised
    // one. Its lower edge therefore lands where the shadow's edge was, at y = 93 of 96, and the
    // image needs no other size.
    const float sink = pressed ? 4.0f : 0.0f;
    const Vec2 c{128, 46 + sink};
    const Sdf body = sdf::box(c, {125, 43}, 20);
    if (!pressed) img.fill(sdf::translate(body, {0, 4}), withAlpha(hex(0x000000), 0.45f), 3.0f);
    img.fill(body, st.border, 1.0f);
    const Sdf face = sdf::grow(body, -2.5f);
    // The top colour is darkened more than the bottom one, which flattens the gradient as well as
    // dimming the face.
    const Color top = pressed ? scaled(st.top, 0.72f) : st.top;
    const Color bottom = pressed ? scaled(st.bottom, 0.8f) : st.bottom;
    img.fill(face, vertical(c.y - 43, c.y + 43, top, bottom), 1.0f);
    if (pressed) {
        // Pressed in: shade along the top edge instead of a shine.
        const Sdf topShade = sdf::intersect(face, [c](Vec2 p) { return p.y - (c.y - 28); });
        img.fill(topShade, vertical(c.y - 43, c.y - 28, withAlpha(hex(0x000000), 0.35f), withAlpha(hex(0x000000), 0.0f)), 1.0f);
    } else {
        // The lambda is a half-plane, negative above its line, so the intersection cuts the gloss
        // off 2 pixels above the middle of the button.
        const Sdf gloss = sdf::intersect(sdf::grow(face, -3.0f), [c](Vec2 p) { return p.y - (c.y - 2); });
        img.fill(gloss, vertical(c.y - 40, c.y - 2, withAlpha(st.shine, 0.42f), withAlpha(st.shine, 0.08f)), 1.0f);
        // A thin bright line between 0.4 and 1.6 pixels inside the face. The intersection below
        // keeps just the part more than 10 pixels above the centre.
        const Sdf rim = [face](Vec2 p) { return std::fabs(face(p) + 1.0f) - 0.6f; };
        img.fill(sdf::intersect(rim, [c](Vec2 p) { return p.y - (c.y - 10); }), withAlpha(st.shine, 0.5f), 1.0f);
    }
    return img;
}

const ButtonStyle kGreen{hex(0x94AC4C), hex(0x4D6322), hex(0x26320F), hex(0xF4FFD0)};
const ButtonStyle kRed{hex(0xE0584D), hex(0x8E1F1A), hex(0x420C09), hex(0xFFE0D8)};

Image roundButton()
{
    Image img(128, 128);
    const Vec2 c{64, 62};
    img.fill(sdf::circle(c + Vec2{0, 3}, 58), withAlpha(hex(0x000000), 0.45f), 3.0f);
    img.fill(sdf::circle(c, 58), kGreen.border, 1.0f);
    // The 2.5-pixel difference in radius matches the border of the rectangular buttons, so the two
    // kinds can stand side by side.
    img.fill(sdf::circle(c, 55.5f), vertical(6, 118, kGreen.top, kGreen.bottom), 1.0f);
    img.fill(sdf::ellipse(c + Vec2{0, -26}, 40, 22), vertical(10, 50, withAlpha(kGreen.shine, 0.42f), withAlpha(kGreen.shine, 0.06f)), 2.0f);
    return img;
}

Image sliderTrack()
{
    Image img(64, 512);
    // The corner radius equals half the width, which makes both ends of the track half circles.
    const Sdf track = sdf::box({32, 256}, {15, 250}, 15);
    img.fill(track, hex(0x8D9A80, 0.75f), 1.0f);
    const Sdf inside = sdf::grow(track, -1.5f);
    img.fill(inside, hex(0x141A16, 0.9f), 1.0f);
    // Inner shadow along the upper-left wall makes the groove look recessed.
    const Sdf shade = [inside](Vec2 p) { return std::fabs(inside(p + Vec2{-2, -2}) + 1.5f) - 1.5f; };
    // The shading band belongs to a groove moved 2 pixels right and down. By the upper-left wall
    // it lies 2 to 5 pixels inside; on the opposite side it would spill out over the rim, and the
    // intersection cuts that part away.
    img.fill(sdf::intersect(shade, inside), withAlpha(hex(0x000000), 0.6f), 2.0f);
    return img;
}

Image sliderHandle()
{
    Image img(96, 96);
    const Vec2 c{48, 46};
    img.fill(sdf::circle(c, 41), hex(0x3F443A), 1.0f);
    img.fill(sdf::circle(c, 38.5f), radial({40, 34}, 52, hex(0xF6F6EE), hex(0x9EA394)), 1.0f);
    img.fill(sdf::ring(c, 30, 1.0f), withAlpha(hex(0x5B6055), 0.35f), 1.0f);
    for (int k = -1; k <= 1; ++k) {
        const float y = c.y + static_cast<float>(k) * 8.0f;
        // The white line is painted 1.2 pixels lower and before the dark one, so a thin bright
        // edge remains below each groove and makes it look cut in.
        img.fill(sdf::segment({c.x - 15, y + 1.2f}, {c.x + 15, y + 1.2f}, 1.3f), withAlpha(hex(0xFFFFFF), 0.7f), 1.0f);
        img.fill(sdf::segment({c.x - 15, y}, {c.x + 15, y}, 1.4f), hex(0x5B6055), 1.0f);
    }
    img.dropShadow(0, 3, 3, 0.5f);
    return img;
}

// ======================================================================
// Icons (white on transparent, soft shadow, for tinting)
// ======================================================================

const Color kWhite{1, 1, 1, 1};

// Common finish for the single-colour icons: a white shape on a clear 128 by 128 image, with a
// shadow falling 3 pixels down. Shapes must leave room for that shadow at the bottom.
Image iconFrom(const Sdf& shape)
{
    Image img(128, 128);
    img.fill(shape, kWhite, 1.0f);
    img.dropShadow(0, 3, 3, 0.55f);
    return img;
}

// Arrow head on a circle of radius r, pointing along growing angle, so it continues an arc drawn
// from a smaller to a larger angle. At angle 0 it sits at the right of the circle and points down.
// The tip is size ahead; the two rear corners are size to either side and slightly behind.
Sdf arrowHeadAt(Vec2 c, float r, float angle, float size)
{
    const Vec2 radial{std::cos(angle), std::sin(angle)};
    const Vec2 tangent{-std::sin(angle), std::cos(angle)};
    const Vec2 p = c + radial * r;
    return sdf::polygon({p + tangent * size, p + radial * size - tangent * (size * 0.15f), p - radial * size - tangent * (size * 0.15f)});
}

Image iconPause()
{
    // The bars cover x from 34 to 58 and from 70 to 94, which leaves a 12-pixel gap centred on 64.
    return iconFrom(sdf::unite(sdf::box({46, 64}, {12, 36}, 4), sdf::box({82, 64}, {12, 36}, 4)));
}

Image iconPlay()
{
    // The triangle's centre of mass is at about x = 63, so it looks centred although its box is
    // not. Growing by 5 pixels also rounds the corners.
    return iconFrom(sdf::grow(sdf::polygon({{46, 34}, {96, 64}, {46, 94}}), 5.0f));
}

Image iconFire()
{
    const Vec2 c{64, 64};
    std::vector<Sdf> parts = {sdf::ring(c, 36, 5), sdf::ring(c, 18, 4), sdf::circle(c, 6)};
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * kPi / 2.0f;
        const Vec2 d{std::cos(a), std::sin(a)};
        parts.push_back(sdf::segment(c + d * 26.0f, c + d * 50.0f, 3.5f));
    }
    return iconFrom(sdf::unite(std::move(parts)));
}

Image iconReload()
{
    const Vec2 c{64, 64};
    const float r = 34;
    std::vector<Sdf> parts;
    for (int k = 0; k < 2; ++k) {
        // The arcs run from 200 to 325 degrees and from 380 to 505, half a turn apart. The 55
        // degrees left between them hold the arrow heads, which take up about 24.
        const float a0 = deg(200.0f + 180.0f * static_cast<float>(k));
        const float a1 = a0 + deg(125);
        parts.push_back(sdf::arc(c, r, 5.5f, a0, a1));
        parts.push_back(arrowHeadAt(c, r, a1, 15));
    }
    return iconFrom(sdf::unite(std::move(parts)));
}

Image iconRestart()
{
    const Vec2 c{64, 66};
    const float r = 34;
    // A single arc of 275 degrees, leaving 85 degrees open for the larger arrow head.
    const float a0 = deg(-60), a1 = deg(215);
    return iconFrom(sdf::unite(sdf::arc(c, r, 6.0f, a0, a1), arrowHeadAt(c, r, a1, 16)));
}

Image iconZoom()
{
    const Vec2 c{56, 56};
    return iconFrom(sdf::unite({sdf::ring(c, 28, 6), sdf::segment({78, 78}, {102, 102}, 9), sdf::segment({44, 56}, {68, 56}, 3.5f),
                                sdf::segment({56, 44}, {56, 68}, 3.5f)}));
}

Image iconHome()
{
    const Sdf roof = sdf::grow(sdf::polygon({{64, 22}, {108, 60}, {20, 60}}), 3.0f);
    const Sdf body = sdf::box({64, 84}, {30, 26}, 3);
    const Sdf chimney = sdf::box({90, 36}, {6, 14}, 1.5f);
    // The door reaches y = 112, 2 pixels below the house wall, so subtracting it opens the bottom
    // edge instead of leaving a sliver of wall.
    const Sdf door = sdf::box({64, 96}, {9, 16}, 3);
    return iconFrom(sdf::subtract(sdf::unite({roof, body, chimney}), door));
}

Image iconNext()
{
    return iconFrom(sdf::unite(sdf::box({52, 64}, {28, 9}, 3), sdf::grow(sdf::polygon({{70, 34}, {104, 64}, {70, 94}}), 2.5f)));
}

Image iconSettings()
{
    const Vec2 c{64, 64};
    std::vector<Vec2> pts;
    const int teeth = 8;
    for (int t = 0; t < teeth; ++t) {
        const float base = static_cast<float>(t) * kTau / teeth;
        const float step = kTau / teeth;
        // One tooth spans 45 degrees: it rises up to 7.2, is flat up to 22.5, falls up to 29.7 and
        // leaves the rest as a gap. The points must stay in angular order or the outline would
        // cross itself.
        const float angles[4] = {base, base + step * 0.16f, base + step * 0.5f, base + step * 0.66f};
        const float radii[4] = {32, 44, 44, 32};
        for (int k = 0; k < 4; ++k) pts.push_back(c + Vec2{std::cos(angles[k]), std::sin(angles[k])} * radii[k]);
    }
    // The circle of radius 33 rounds the floors of the gaps, where straight polygon edges would
    // cut slightly inside radius 32. The grow comes before the hole is subtracted, so the hole
    // keeps its radius of 14.
    const Sdf gear = sdf::grow(sdf::unite(sdf::polygon(pts), sdf::circle(c, 33)), 1.5f);
    return iconFrom(sdf::subtract(gear, sdf::circle(c, 14)));
}

Image iconClock()
{
    const Vec2 c{64, 64};
    std::vector<Sdf> parts = {sdf::ring(c, 40, 5.5f), sdf::circle(c, 5.5f), sdf::segment(c, {64, 38}, 4.0f), sdf::segment(c, {84, 72}, 3.5f)};
    for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * kTau / 12.0f;
        const Vec2 d{std::cos(a), std::sin(a)};
        // Every third mark starts further in and is thicker, which marks 12, 3, 6 and 9.
        const float inner = k % 3 == 0 ? 25.0f : 29.0f;
        parts.push_back(sdf::segment(c + d * inner, c + d * 32.0f, k % 3 == 0 ? 2.6f : 1.8f));
    }
    return iconFrom(sdf::unite(std::move(parts)));
}

Image iconSkull()
{
    const Sdf cranium = sdf::unite(sdf::circle({64, 56}, 38), sdf::box({64, 90}, {22, 16}, 7));
    const Sdf eyes = sdf::unite(sdf::ellipse({49, 60}, 11, 12, deg(10)), sdf::ellipse({79, 60}, 11, 12, deg(-10)));
    const Sdf nose = sdf::grow(sdf::polygon({{64, 72}, {70, 83}, {58, 83}}), 1.0f);
    // The tooth gaps end at y = 108, past the jaw's lower edge at 106, so they open downwards when
    // they are cut out.
    const Sdf teeth = sdf::unite({sdf::segment({55, 92}, {55, 108}, 1.6f), sdf::segment({64, 92}, {64, 108}, 1.6f),
                                  sdf::segment({73, 92}, {73, 108}, 1.6f)});
    return iconFrom(sdf::subtract(cranium, sdf::unite({eyes, nose, teeth})));
}

// Draws a padlock around c, with every offset and width multiplied by k, so one drawing serves
// both the icon and the level tiles. It paints straight onto the given image and leaves the drop
// shadow to the caller.
void drawPadlock(Image& img, Vec2 c, float k, Color bodyTop, Color bodyBottom, Color shackle, Color edge, Color hole)
{
    // Centre of the shackle's curve. The angles from pi to two pi are its upper half, because y
    // grows downwards, and the two legs go down from its ends.
    const Vec2 sc = c + Vec2{0, -14} * k;
    const Sdf arch = sdf::unite({sdf::arc(sc, 22 * k, 6 * k, kPi, kTau), sdf::segment(sc + Vec2{-22, 0} * k, sc + Vec2{-22, 14} * k, 6 * k),
                                 sdf::segment(sc + Vec2{22, 0} * k, sc + Vec2{22, 14} * k, 6 * k)});
    img.fill(sdf::grow(arch, 1.5f * k), edge, 1.0f);
    img.fill(arch, vertical(sc.y - 28 * k, sc.y + 14 * k, mix(shackle, kWhite, 0.35f), shackle), 1.0f);
    // The body's top lies 10 k above c while the legs end at c, so the body, painted later, hides
    // their lower ends.
    const Sdf body = sdf::box(c + Vec2{0, 16} * k, Vec2{34, 26} * k, 7 * k);
    img.fill(sdf::grow(body, 2.0f * k), edge, 1.0f);
    img.fill(body, vertical(c.y - 10 * k, c.y + 42 * k, bodyTop, bodyBottom), 1.0f);
    img.fill(sdf::intersect(sdf::grow(body, -3 * k), [c, k](Vec2 p) { return p.y - (c.y + 2 * k); }), withAlpha(kWhite, 0.25f), 1.0f);
    img.fill(sdf::unite(sdf::circle(c + Vec2{0, 12} * k, 6 * k), sdf::tapered(c + Vec2{0, 14} * k, c + Vec2{0, 28} * k, 3 * k, 4 * k)), hole, 1.0f);
}

Image iconLock()
{
    Image img(128, 128);
    // The 128-pixel image leaves the lock's lower edge at y = 102 plus its outline, with space for
    // the shadow added next.
    drawPadlock(img, {64, 60}, 1.0f, hex(0xD2D6DA), hex(0x80868D), hex(0xA9AFB5), hex(0x3E4349), hex(0x2A2E33));
    img.dropShadow(0, 3, 3, 0.55f);
    return img;
}

Image iconCoin()
{
    Image img(128, 128);
    const Vec2 c{64, 62};
    img.fill(sdf::circle(c, 46), hex(0x8A5E08), 1.0f);
    img.fill(sdf::circle(c, 43), radial({52, 48}, 62, hex(0xFFE680), hex(0xD49A14)), 1.0f);
    img.fill(sdf::ring(c, 34, 1.8f), withAlpha(hex(0x9A6A0A), 0.8f), 1.0f);
    const Sdf star = sdf::polygon(sdf::starPoints(c, 21, 9, 5, -kPi / 2));
    // A darker star is put 1.5 right and 2 down before the bright one, so the star looks raised
    // from the coin.
    img.fill(sdf::translate(star, {1.5f, 2.0f}), withAlpha(hex(0x8A5E08), 0.85f), 1.0f);
    img.fill(star, hex(0xFFF4B0), 1.0f);
    // The reflection is clipped to radius 41, inside the coin's face of 43, so its soft edge stays
    // off the rim.
    img.fill(sdf::intersect(sdf::circle(c, 41), sdf::ellipse({50, 40}, 26, 14, deg(-30))), withAlpha(kWhite, 0.35f), 4.0f);
    img.dropShadow(0, 3, 3, 0.55f);
    return img;
}

Image iconSound()
{
    const Vec2 w{62, 64};
    // Both sound waves share the centre w at the mouth of the speaker, so they stay evenly spaced.
    return iconFrom(sdf::unite({sdf::box({36, 64}, {10, 14}, 2), sdf::grow(sdf::polygon({{42, 50}, {64, 30}, {64, 98}, {42, 78}}), 1.5f),
                                sdf::arc(w, 20, 4.5f, deg(-48), deg(48)), sdf::arc(w, 36, 4.5f, deg(-52), deg(52))}));
}

Image iconMusic()
{
    return iconFrom(sdf::unite({sdf::ellipse({43, 92}, 13, 9.5f, deg(-25)), sdf::ellipse({87, 82}, 13, 9.5f, deg(-25)),
                                sdf::segment({53.5f, 88}, {53.5f, 34}, 3.5f), sdf::segment({97.5f, 78}, {97.5f, 24}, 3.5f),
                                sdf::polygon({{50, 30}, {101, 19}, {101, 34}, {50, 45}})}));
}

// ======================================================================
// Level select tiles
// ======================================================================

struct TileStyle {
    Color top, bottom, border;
};

// One tile for the level menu. highlighted swaps the drop shadow for a yellow glow and widens the
// border; padlock is independent of it and is drawn last, over the gloss.
Image levelTile(const TileStyle& st, bool padlock, bool highlighted)
{
    Image img(160, 160);
    const Vec2 c{80, 78};
    const Sdf body = sdf::box(c, {72, 72}, 18);
    if (highlighted) {
        // The glow needs a blurred shape, so the tile is first filled on a scratch image, and just
        // its alpha is copied out and blurred. The real image then receives yellow in proportion
        // to that alpha, before the tile covers the middle.
        Image glow(160, 160);
        glow.fill(sdf::grow(body, 3.0f), hex(0xFFD34D), 1.0f);
        std::vector<float> a(160 * 160);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x) a[static_cast<size_t>(y * 160 + x)] = glow.at(x, y).a;
        blurField(a, 160, 160, 3, false);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x) img.blend(x, y, hex(0xFFC83A), a[static_cast<size_t>(y * 160 + x)] * 0.8f);
    } else {
        img.fill(sdf::translate(body, {0, 4}), withAlpha(hex(0x000000), 0.45f), 3.0f);
    }
    img.fill(body, highlighted ? hex(0xFFD34D) : st.border, 1.0f);
    // The face leaves a border of 5 pixels when highlighted and 3 otherwise.
    const Sdf face = sdf::grow(body, highlighted ? -5.0f : -3.0f);
    img.fill(face, vertical(c.y - 72, c.y + 72, st.top, st.bottom), 1.0f);
    const Sdf gloss = sdf::intersect(sdf::grow(face, -3.0f), [c](Vec2 p) { return p.y - (c.y - 10); });
    img.fill(gloss, vertical(c.y - 68, c.y - 10, withAlpha(kWhite, 0.3f), withAlpha(kWhite, 0.04f)), 1.0f);
    if (highlighted) {
        const Sdf inner = [face](Vec2 p) { return std::fabs(face(p) + 1.0f) - 0.8f; };
        img.fill(inner, withAlpha(hex(0xFFF2B0), 0.9f), 1.0f);
    }
    if (padlock) drawPadlock(img, {80, 72}, 1.05f, hex(0x6E7379), hex(0x464A4F), hex(0x5E6369), hex(0x2C2F33), hex(0x1C1E21));
    return img;
}

const TileStyle kLockedTile{hex(0x969A9F), hex(0x5C6065), hex(0x3A3D41)};
const TileStyle kOpenTile{hex(0x9CC552), hex(0x4E8A2A), hex(0x2B4E16)};

// ======================================================================
// Nature
// ======================================================================

Image grass()
{
    const int s = 256;
    Image img(s, s);
    Noise n(61);
    paintPixels(img, [&](float u, float v, int, int) {
        const float patch = n.fbm(u, v, 4, 5) * 0.5f + 0.5f;
        Color c = mix(hex(0x2F4C1A), hex(0x557F2C), smooth(0.2f, 0.8f, patch));
        c = mix(c, hex(0x8A8F3E), smooth(0.6f, 0.95f, n.fbm(u + 0.3f, v, 3, 3) * 0.5f + 0.5f) * 0.5f);
        return scaled(c, 0.85f + 0.25f * (n.fbm(u, v, 64, 2) * 0.5f + 0.5f));
    });
    // The blades have a random sequence of their own, so changes to the ground noise above leave
    // them in place.
    Rng rng(62);
    const Color greens[5] = {hex(0x3D6B22), hex(0x4E7F2A), hex(0x64933A), hex(0x78A046), hex(0x8C9C48)};
    for (int b = 0; b < 2200; ++b) {
        const Vec2 root{rng.range(0.0f, s), rng.range(0.0f, s)};
        const float len = rng.range(9.0f, 26.0f);
        const float lean = rng.range(-0.6f, 0.6f);
        const float bend = rng.range(-0.5f, 0.5f);
        // The blade is two straight pieces. A lean of 0 points straight up, because of the minus
        // sign before the cosine. The first piece has 55% of the length and the second, turned
        // further by bend, the other 45%.
        const Vec2 mid = root + Vec2{std::sin(lean), -std::cos(lean)} * (len * 0.55f);
        const Vec2 tip = mid + Vec2{std::sin(lean + bend), -std::cos(lean + bend)} * (len * 0.45f);
        const float w = rng.range(0.9f, 1.7f);
        // The upper limit is the last index of greens and has to follow the size of that array.
        const Color base = greens[rng.integer(0, 4)];
        const Color tipColor = mix(base, hex(0xC8C870), rng.range(0.1f, 0.45f));
        const float shade = rng.range(0.75f, 1.1f);
        // The two pieces add up to len, so no part of the blade's axis is further than that from
        // the root; 3 more pixels cover its width and soft edge. A longer blade needs a larger
        // reach or it is cut at tile borders.
        fillWrapped(
            img, root, len + 3,
            [=](Vec2 off) { return sdf::unite(sdf::tapered(root + off, mid + off, w, w * 0.7f), sdf::tapered(mid + off, tip + off, w * 0.7f, 0.2f)); },
            [=](Vec2 p) {
                // The distance from the root decides the colour, from 60% of the base tone at the
                // ground to tipColor at the end. fillWrapped passes p already shifted back, so
                // root needs no offset here.
                const float t = clamp01(length(p - root) / len);
                return scaled(mix(scaled(base, 0.6f), tipColor, t), shade);
            });
    }
    return img;
}

Image bark()
{
    const int s = 256;
    Image img(s, s);
    Noise n(71);
    std::vector<float> h(static_cast<size_t>(s * s));
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
            // The warp acts on u alone, so the plates waver sideways while running up the trunk.
            const float wu = u + 0.03f * n.fbmXY(u, v, 2, 4, 3);
            // Six cells across and two down give tall, narrow plates.
            const Noise::Cell plate = n.worleyXY(wu, v, 6, 2, 0.8f);
            // Zero where two plates meet, full height once f2 - f1 reaches 0.22, which makes wide
            // cracks. The rock below uses 0.04 for hairline ones.
            const float crevice = smooth(0.0f, 0.22f, plate.f2 - plate.f1);
            const float fibres = n.fbmXY(wu, v, 40, 3, 4) * 0.5f + 0.5f;
            h[static_cast<size_t>(y * s + x)] = crevice * 0.8f + fibres * 0.25f + n.fbm(u, v, 8, 3) * 0.1f;
        }
    const std::vector<float> light = lightHeightField(h, s, s, 30.0f);
    paintPixels(img, [&](float u, float v, int x, int y) {
        const float hv = h[static_cast<size_t>(y * s + x)];
        Color c = mix(hex(0x24170E), hex(0x6A4E37), smooth(0.05f, 0.7f, hv));
        // Reaches just the highest ridges, from 0.75 up, and gives them a weathered grey.
        c = mix(c, hex(0x8E8170), smooth(0.75f, 1.05f, hv) * 0.55f);
        c = mix(c, hex(0x55603A), smooth(0.55f, 0.9f, n.fbm(u, v, 3, 3) * 0.5f + 0.5f) * 0.3f); // a little moss
        return scaled(c, 0.5f + 0.55f * light[static_cast<size_t>(y * s + x)]);
    });
    return img;
}

Image rock()
{
    const int s = 256;
    Image img(s, s);
    Noise n(81);
    std::vector<float> h(static_cast<size_t>(s * s));
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
            const Noise::Cell cr = n.worley(u + 0.02f * n.fbm(u, v, 4, 3), v, 5, 0.9f);
            // Cracks come and go along their length; an unbroken network reads as paving.
            const float fadeCracks = smooth(0.45f, 0.75f, n.fbm(u + 0.6f, v + 0.2f, 6, 3) * 0.5f + 0.5f);
            // 1 on the line where two cells meet and 0 once the difference reaches 0.04, then
            // multiplied by the fading mask.
            const float crack = (1.0f - smooth(0.0f, 0.04f, cr.f2 - cr.f1)) * fadeCracks;
            // The cracks are merely 0.12 deep; the light strength of 40 used for this texture is
            // what makes them visible. Changing one calls for checking the other.
            h[static_cast<size_t>(y * s + x)] = n.fbm(u, v, 4, 6, 0.55f) * 0.9f - crack * 0.12f + (n.fbm(u, v, 64, 2) * 0.03f);
        }
    const std::vector<float> light = lightHeightField(h, s, s, 40.0f);
    Rng rng(82);
    paintPixels(img, [&](float u, float v, int x, int y) {
        const float tone = n.fbm(u + 0.5f, v, 3, 4) * 0.5f + 0.5f;
        Color c = mix(hex(0x6E6A62), hex(0x8F8A7E), tone);
        c = mix(c, hex(0x7A6A55), smooth(0.55f, 0.85f, n.fbm(u, v + 0.3f, 2, 3) * 0.5f + 0.5f) * 0.4f);
        // The narrow range from 0.62 to 0.7 gives the lichen patches a fairly sharp edge, unlike
        // the gradual tone changes above.
        const float lichen = smooth(0.62f, 0.7f, n.fbm(u + 0.1f, v + 0.7f, 6, 4) * 0.5f + 0.5f);
        c = mix(c, hex(0x9A9A55), lichen * 0.6f);
        // One random number is drawn per pixel, in the order in which paintPixels walks. About
        // 1.5% of the pixels become lighter and as many darker; a second draw here would move
        // every speck.
        const float speck = rng.uniform();
        if (speck > 0.985f) c = scaled(c, 1.25f);
        if (speck < 0.015f) c = scaled(c, 0.7f);
        return scaled(c, 0.45f + 0.6f * light[static_cast<size_t>(y * s + x)]);
    });
    return img;
}

Image leaves()
{
    const int s = 256;
    Image img(s, s);
    Rng rng(91);
    const Vec2 c{128, 132};
    // Back layers first and darker, so the clump has depth.
    for (int layer = 0; layer < 3; ++layer) {
        // 90, 120 and 150 leaves, spread over radii of 100, 86 and 72. The front layers are thus
        // denser and smaller, and the darker back layer shows around their edge.
        const int count = 90 + layer * 30;
        const float spread = 100.0f - static_cast<float>(layer) * 14.0f;
        for (int k = 0; k < count; ++k) {
            const float a = rng.range(0.0f, kTau);
            // The square root spreads the leaves evenly over the disc. A plain random radius would
            // crowd them in the middle, because the inner rings have less area.
            const float d = spread * std::sqrt(rng.uniform());
            const Vec2 p = c + Vec2{std::cos(a) * d, std::sin(a) * d * 0.85f};
            const float len = rng.range(13.0f, 20.0f);
            const float wid = len * rng.range(0.7f, 0.95f);
            // Leaves point roughly away from the centre, up to 0.8 radians off, so the clump has a
            // fringed outline.
            const float ang = a + rng.range(-0.8f, 0.8f);
            const Vec2 dir{std::cos(ang), std::sin(ang)};
            const Vec2 mid = p + dir * len;
            // The first factor is larger towards the upper left, and the second one is 0.55, 0.77
            // or 0.99 by layer. A leaf at the very centre gets about 0.30 in the back layer and
            // 0.54 in front.
            const float light = clamp01(0.55f + 0.45f * (-(p.x - c.x) - (p.y - c.y)) / 140.0f) * (0.55f + 0.22f * static_cast<float>(layer));
            const Color base = scaled(mix(hex(0x2F6A1E), hex(0x7DB043), rng.uniform()), 0.55f + 0.6f * light);
            // The leaf starts at p and is two len long, so mid plus and minus len holds it in
            // whatever direction it points.
            const Box area{static_cast<int>(mid.x - len - 2), static_cast<int>(mid.y - len - 2), static_cast<int>(mid.x + len + 3),
                           static_cast<int>(mid.y + len + 3)};
            // A leaf: two arcs meeting at the tips, approximated by the intersection of two discs.
            const float bulge = (len * len / (wid * 0.5f) + wid * 0.5f) * 0.5f;
            const Vec2 nrm{-dir.y, dir.x};
            // The disc radius was chosen so that the two discs overlap in a lens exactly two len
            // long and wid wide. For len 16 and wid 12.8 the radius is 23.2, the centres are 16.8
            // off the axis, and the half length is the root of 23.2² - 16.8², which is 16.
            const Sdf leaf = sdf::intersect(sdf::circle(mid + nrm * (bulge - wid * 0.5f), bulge), sdf::circle(mid - nrm * (bulge - wid * 0.5f), bulge));
            // The brightness goes from 0.85 at one side edge to 1.15 at the other, as if the leaf
            // were tilted. area limits the work, which matters with 360 leaves on the image.
            img.fill(leaf, [=](Vec2 q) { return scaled(base, 0.85f + 0.3f * clamp01(dot(q - mid, nrm) / wid + 0.5f)); }, 1.0f, area);
            // The midrib stops at 90% of the leaf and is clipped to it, so it does not stick out
            // at the stem.
            img.fill(sdf::intersect(sdf::segment(p, mid + dir * (len * 0.8f), 0.5f), leaf), withAlpha(scaled(base, 1.35f), 0.6f), 1.0f, area);
        }
    }
    return img;
}

Image dust()
{
    Image img(64, 64);
    Noise n(101);
    paintPixels(img, [&](float u, float v, int, int) {
        // Doubling makes d equal 1 at the middle of each side, so the puff has faded out before
        // the border and its square shape does not show.
        const float d = length(Vec2{u - 0.5f, v - 0.5f}) * 2.0f;
        const float puff = std::pow(1.0f - smooth(0.0f, 1.0f, d), 1.2f);
        const float grain = 0.6f + 0.4f * (n.fbm(u, v, 4, 4) * 0.5f + 0.5f);
        // The colour is the same in every pixel and just the alpha varies, so soft edges do not
        // pick up a darker tint. The factor of 1.3 can push the alpha above 1, hence the clamp.
        return Color{0.79f, 0.71f, 0.55f, clamp01(puff * grain * 1.3f)};
    });
    return img;
}

Image smoke()
{
    Image img(64, 64);
    Noise n(111);
    paintPixels(img, [&](float u, float v, int, int) {
        float a = 0.0f;
        // A few overlapping lobes make a billow rather than a perfect disc.
        const Vec2 lobes[4] = {{0.5f, 0.52f}, {0.38f, 0.45f}, {0.62f, 0.42f}, {0.5f, 0.35f}};
        // The largest lobe wins instead of the sum, so overlaps do not become solid. With radius
        // 0.32 the lobes end inside the image on all sides, and the border stays clear.
        for (const Vec2& l : lobes) a = std::max(a, 1.0f - smooth(0.0f, 0.32f, length(Vec2{u, v} - l)));
        const float billow = 0.55f + 0.45f * (n.fbm(u, v, 3, 5) * 0.5f + 0.5f);
        // Lighter at the top, 0.8, than at the bottom, 0.55, as if lit from above.
        const float shade = 0.55f + 0.25f * (1.0f - v);
        return Color{shade, shade, shade * 1.02f, clamp01(std::pow(a, 1.3f) * billow * 0.8f)};
    });
    return img;
}

Image bloodDrop()
{
    Image img(64, 64);
    // The tapered part starts inside the circle and narrows to a radius of 1 at the top, which
    // makes a falling drop.
    const Sdf drop = sdf::unite(sdf::circle({32, 40}, 15), sdf::tapered({32, 40}, {32, 8}, 12.5f, 1.0f));
    img.fill(drop, radial({27, 34}, 26, hex(0xA01414), hex(0x4A0404)), 1.2f);
    img.fill(sdf::ellipse({26, 36}, 4, 6.5f, deg(20)), withAlpha(hex(0xFFD8D8), 0.6f), 2.0f);
    return img;
}

Image muzzleFlash()
{
    Image img(128, 128);
    Rng rng(121);
    struct Spike {
        float angle, length, width;
    };
    std::vector<Spike> spikes;
    // Seven long spikes stand at even steps, each moved by at most 0.25 radians, so no side of the
    // flash stays empty. The seven short ones after them point anywhere.
    for (int k = 0; k < 7; ++k)
        spikes.push_back({static_cast<float>(k) * kTau / 7.0f + rng.range(-0.25f, 0.25f), rng.range(40.0f, 61.0f), rng.range(0.09f, 0.16f)});
    for (int k = 0; k < 7; ++k) spikes.push_back({rng.range(0.0f, kTau), rng.range(20.0f, 34.0f), rng.range(0.12f, 0.2f)});
    paintPixels(img, [&](float, float, int x, int y) {
        const Vec2 d{static_cast<float>(x) + 0.5f - 64.0f, static_cast<float>(y) + 0.5f - 64.0f};
        const float r = length(d);
        const float a = std::atan2(d.y, d.x);
        // A tight core that has dropped to 37% at 11 pixels, plus a weak, wide glow.
        float i = std::exp(-(r / 11.0f) * (r / 11.0f)) + 0.3f * std::exp(-r / 20.0f);
        for (const Spike& s : spikes) {
            // Wraps the difference into -pi..pi, so a spike close to the left side is whole. For
            // 3.1 and -3.1 the plain difference is 6.2, while the real one is about -0.08.
            const float da = std::remainder(a - s.angle, kTau);
            // 1 at the centre and 0 from the spike's end onwards, where its square root removes
            // the spike. The constant 0.25 in the width keeps the division below from reaching
            // zero there.
            const float along = clamp01(1.0f - r / s.length);
            // Angular width shrinks with radius so each spike tapers to a point.
            const float width = s.width * (0.25f + 1.2f * along) * 18.0f / (r + 18.0f);
            i += std::exp(-(da / width) * (da / width)) * std::sqrt(along) * 1.1f;
        }
        // The last 8 pixels before the border fade to 0 whatever the spikes do, so none of them is
        // cut off by the image edge.
        i = clamp01(i) * (1.0f - smooth(56.0f, 64.0f, r));
        // Hot white core through yellow to orange at the tips; colour falls to black with the
        // alpha so additive blending never leaves a visible square.
        const Color hot = mix(hex(0xFF6A1E), mix(hex(0xFFC048), hex(0xFFFBE8), smooth(0.5f, 0.95f, i)), smooth(0.1f, 0.6f, i));
        // The root lets the colour fall more slowly than the alpha, so the spikes keep some glow
        // along their length.
        const float k = std::sqrt(i);
        return Color{hot.r * k, hot.g * k, hot.b * k, i};
    });
    return img;
}

// ======================================================================
// Splash
// ======================================================================

Image splash()
{
    const int W = 1280, H = 720;
    Image img(W, H);
    Noise n(131);
    const Vec2 sun{800, 498};
    // The sky gradient, clouds, sun glow and hills are placed by this row. The ground, tree and
    // grass have their own fixed numbers and need adjusting by hand if it moves.
    const float horizon = 505.0f;
    paintPixels(img, [&](float u, float v, int x, int y) {
        const float py = static_cast<float>(y) + 0.5f;
        // 0 at the top and 1 at the horizon. Below it t goes on to about 1.43, where the colours
        // stay at their last value until the ground covers them.
        const float t = py / horizon;
        Color c = mix(hex(0x0B0A1C), hex(0x33193D), smooth(0.0f, 0.55f, t));
        c = mix(c, hex(0xA8402C), smooth(0.45f, 0.9f, t));
        c = mix(c, hex(0xF29A3A), smooth(0.82f, 1.0f, t));
        const float d = length(Vec2{static_cast<float>(x) + 0.5f, py} - sun);
        const float glow = std::exp(-d / 170.0f) * 0.8f + std::exp(-d / 60.0f) * 0.5f;
        // The edges are given in reverse, so this factor falls from 1 at t = 0.6 to 0 at 1.15 and
        // weakens the glow towards the horizon and below it.
        c = mix(c, hex(0xFFD27A), clamp01(glow) * smooth(1.15f, 0.6f, t));
        // Thin bands of cloud lit from below near the horizon.
        const float band = smooth(0.55f, 0.75f, n.fbmXY(u, v, 3, 24, 4) * 0.5f + 0.5f) * smooth(0.45f, 0.8f, t) * (1.0f - smooth(0.9f, 1.0f, t));
        c = mix(c, hex(0x5A2236), band * 0.6f);
        const float vignette = 1.0f - 0.45f * std::pow(length(Vec2{u - 0.5f, (v - 0.5f) * 0.8f}) * 1.6f, 2.5f);
        return scaled(c, std::max(0.3f, vignette));
    });
    // Stars in the dark upper sky, where the title sits.
    Rng rng(132);
    // The power of 1.5 pulls the stars towards the top, and their brightness shrinks with y. At y
    // = 300 just about 6% is left, so they fade out before the orange part of the sky.
    for (int k = 0; k < 160; ++k) {
        const Vec2 p{rng.range(0.0f, W), std::pow(rng.uniform(), 1.5f) * 300.0f};
        const float b = rng.range(0.15f, 0.7f) * (1.0f - p.y / 320.0f);
        img.fill(sdf::circle(p, rng.range(0.6f, 1.3f)), withAlpha(hex(0xFFF4E0), b), 1.0f, {int(p.x) - 3, int(p.y) - 3, int(p.x) + 4, int(p.y) + 4});
    }
    // The sun sits on the horizon.
    img.fill(sdf::circle(sun, 62), radial(sun + Vec2{0, -20}, 80, hex(0xFFF0B8), hex(0xFFB347)), 1.5f);

    // Far hills in haze, then the near ground in silhouette.
    const Color far = hex(0x4A1E2C), near = hex(0x0C0608);
    // The noise is read at a fixed v, so the height depends on x alone and forms a ridge line. h -
    // p.y is negative below that line, which fills everything down to the bottom edge; the ground
    // then covers the lower part.
    const Sdf hills = [&n, horizon](Vec2 p) {
        const float h = horizon - 6.0f - 26.0f * (n.fbmXY(p.x / 1280.0f, 0.3f, 3, 1, 4) * 0.5f + 0.5f);
        return h - p.y;
    };
    img.fill(hills, far, 1.0f);
    // Height of the land at x, shared by the ground fill, the foot of the tree and the grass
    // roots, so they stay together when the terrain changes.
    auto groundY = [&n](float x) { return 540.0f - 22.0f * n.fbmXY(x / 1280.0f, 0.7f, 2, 1, 3); };
    const Sdf ground = [groundY](Vec2 p) { return groundY(p.x) - p.y; };
    // The land keeps a trace of the afterglow near the horizon so it is not a dead flat black.
    const Paint soil = vertical(520, 720, hex(0x1C0D0D), hex(0x060304));
    img.fill(ground, soil, 1.0f);

    // Acacia: a forked trunk and a wide, flat umbrella crown.
    const Vec2 base{330, groundY(330) + 6};
    // Trunk and branches reuse each other's end points and widths, so the joints show no steps.
    // One union painted once avoids seams from overlapping soft edges.
    std::vector<Sdf> tree = {sdf::tapered(base, {342, 420}, 13, 8), sdf::tapered({342, 420}, {300, 352}, 8, 4),
                             sdf::tapered({342, 420}, {398, 345}, 7, 4), sdf::tapered({398, 345}, {455, 322}, 4, 2.5f),
                             sdf::tapered({300, 352}, {232, 330}, 4, 2.5f), sdf::tapered({342, 420}, {350, 330}, 5, 3)};
    img.fill(sdf::unite(std::move(tree)), near, 1.0f, {150, 300, 520, 560});
    std::vector<Sdf> foliage;
    for (int k = 0; k < 36; ++k) {
        const float t = static_cast<float>(k) / 35.0f;
        const float x = 195.0f + t * 300.0f + rng.range(-10.0f, 10.0f);
        // The sine raises the middle of the crown by 14 pixels over its ends, which gives the
        // shallow dome.
        const float y = 318.0f - 14.0f * std::sin(t * kPi) + rng.range(-5.0f, 6.0f);
        foliage.push_back(sdf::ellipse({x, y}, rng.range(26.0f, 40.0f), rng.range(9.0f, 15.0f), rng.range(-0.12f, 0.12f)));
    }
    const Sdf crown = sdf::unite(std::move(foliage));
    // Leafy edge: the outline breaks up into small clumps.
    const Sdf ragged = [crown, &n](Vec2 p) { return crown(p) + 3.5f * n.gradient(p.x / 9.0f, p.y / 9.0f, 1024, 1024, 3); };
    // The box has to hold the crown together with its ragged edge; parts outside it are not
    // painted. It also keeps the noise, evaluated for each point, away from the rest of the large
    // image.
    img.fill(ragged, near, 1.0f, {140, 260, 540, 380});

    // Tall grass along the bottom, some catching the light at the tips.
    for (int k = 0; k < 900; ++k) {
        // Roots start up to 10 pixels outside the picture on both sides, so the grass does not
        // thin out at the edges.
        const float x = rng.range(-10.0f, W + 10.0f);
        const Vec2 root{x, groundY(x) + rng.range(2.0f, 40.0f)};
        // Roots lower on the screen count as nearer and get longer blades: the factor is 0.6 at y
        // = 520 and 1.0 at 580.
        const float len = rng.range(18.0f, 70.0f) * (0.6f + 0.4f * (root.y - 520.0f) / 60.0f);
        // The added 0.12 tips the whole field slightly to the right, like a light wind.
        const float lean = rng.range(-0.45f, 0.45f) + 0.12f;
        const Vec2 mid = root + Vec2{std::sin(lean), -std::cos(lean)} * (len * 0.55f);
        const Vec2 tip = mid + Vec2{std::sin(lean * 1.8f), -std::cos(lean * 1.8f)} * (len * 0.45f);
        const float w = rng.range(1.0f, 2.2f);
        const Sdf blade = sdf::unite(sdf::tapered(root, mid, w, w * 0.6f), sdf::tapered(mid, tip, w * 0.6f, 0.3f));
        // Both pieces lean to the same side, so the middle point lies between root and tip and the
        // box can be built from those two alone.
        const Box area{static_cast<int>(std::min(root.x, tip.x) - 4), static_cast<int>(tip.y - 4), static_cast<int>(std::max(root.x, tip.x) + 5),
                       static_cast<int>(root.y + 4)};
        img.fill(blade, near, 1.0f, area);
    }
    // Ground below the grass line is solid.
    img.fill([](Vec2 p) { return 585.0f - p.y; }, soil, 1.0f);

    // A few birds heading home.
    const Vec2 birds[5] = {{930, 300}, {962, 318}, {905, 326}, {990, 288}, {1020, 310}};
    for (const Vec2& b : birds) {
        const float span = rng.range(7.0f, 10.0f);
        // Each wing is the upper part of a small circle placed half a span to one side; the two
        // meet near b.
        const Sdf bird = sdf::unite(sdf::arc(b + Vec2{-span * 0.5f, span * 0.5f}, span * 0.55f, 1.1f, deg(-150), deg(-40)),
                                    sdf::arc(b + Vec2{span * 0.5f, span * 0.5f}, span * 0.55f, 1.1f, deg(-140), deg(-30)));
        img.fill(bird, withAlpha(near, 0.85f), 1.0f, {int(b.x) - 20, int(b.y) - 20, int(b.x) + 20, int(b.y) + 20});
    }
    return img;
}


// ======================================================================
// Menus: the savanna behind the menu screens, in layers that drift apart
// ======================================================================

// A flat-topped acacia lit from the upper left: forked trunk, umbrella crown of clumps.
void acaciaTree(Image& img, Rng& rng, const Noise& n, Vec2 base, float k, Color bark, Color leafLit, Color leafShade)
{
    // Every size here is multiplied by k and measured from base, the foot of the trunk, so distant
    // trees are the same drawing made smaller.
    const Vec2 fork = base + Vec2{4, -95} * k;
    std::vector<Sdf> wood = {sdf::tapered(base, fork, 9 * k, 6 * k), sdf::tapered(fork, fork + Vec2{-42, -52} * k, 5 * k, 2.5f * k),
                             sdf::tapered(fork, fork + Vec2{46, -58} * k, 5 * k, 2.5f * k), sdf::tapered(fork, fork + Vec2{6, -62} * k, 4 * k, 2 * k)};
    const Box wbox{int(base.x - 80 * k), int(base.y - 180 * k), int(base.x + 90 * k), int(base.y + 4)};
    img.fill(sdf::unite(std::move(wood)), vertical(base.y - 160 * k, base.y, scaled(bark, 1.2f), scaled(bark, 0.7f)), 1.0f, wbox);
    std::vector<Sdf> clumps;
    const Vec2 crown = fork + Vec2{2, -64} * k;
    for (int i = 0; i < 24; ++i) {
        const float t = static_cast<float>(i) / 23.0f;
        // The clumps are spread evenly over 190 k with a little jitter and are raised by up to 10
        // k in the middle, which gives a wide crown with a nearly flat top.
        const Vec2 c = crown + Vec2{(t - 0.5f) * 190.0f * k + rng.range(-6.0f, 6.0f) * k, -10.0f * k * std::sin(t * kPi) + rng.range(-4.0f, 5.0f) * k};
        clumps.push_back(sdf::ellipse(c, rng.range(16.0f, 26.0f) * k, rng.range(7.0f, 11.0f) * k, rng.range(-0.1f, 0.1f)));
    }
    const Sdf shape = sdf::unite(std::move(clumps));
    // Adding noise to the distance moves the outline in and out. The depth scales with k, but the
    // noise is sampled in pixels, so the clumps in the outline keep their size on small trees. n
    // is held by reference and has to live until the fill below.
    const Sdf ragged = [shape, &n, k](Vec2 p) { return shape(p) + 2.5f * k * n.gradient(p.x / 7.0f, p.y / 7.0f, 1024, 1024, 5); };
    const Box cbox{int(crown.x - 120 * k), int(crown.y - 40 * k), int(crown.x + 120 * k), int(crown.y + 30 * k)};
    const float top = crown.y - 22 * k, bottom = crown.y + 16 * k;
    // The crown is painted after the wood, so it covers the upper ends of the branches.
    img.fill(ragged, vertical(top, bottom, leafLit, leafShade), 1.0f, cbox);
}

Image menuSavanna()
{
    const int W = 1280, H = 720;
    Image img(W, H);
    Noise n(271);
    const float horizon = 430.0f;
    const Vec2 sun{930, 250};
    paintPixels(img, [&](float u, float v, int x, int y) {
        const float py = static_cast<float>(y) + 0.5f;
        const Vec2 p{static_cast<float>(x) + 0.5f, py};
        // Above the horizon the painter returns a sky pixel; everything after this block colours
        // the plain. Each part has its own t, from 0 at its top to 1 at its bottom.
        if (py < horizon) {
            const float t = py / horizon;
            Color c = mix(hex(0x3F77B8), hex(0x8DB6D8), smooth(0.0f, 0.7f, t));
            c = mix(c, hex(0xF2D7A0), smooth(0.55f, 1.0f, t));
            const float d = length(p - sun);
            c = mix(c, hex(0xFFF1C4), clamp01(std::exp(-d / 220.0f) * 0.75f + std::exp(-d / 50.0f) * 0.6f));
            // Soft streaks of high cloud.
            const float cloud = smooth(0.58f, 0.8f, n.fbmXY(u * 0.6f, v, 4, 10, 4) * 0.5f + 0.5f) * (1.0f - smooth(0.6f, 0.95f, t));
            return mix(c, hex(0xFFF8EC), cloud * 0.5f);
        }
        // The plain: dry gold grass, paler and bluer towards the horizon.
        const float t = (py - horizon) / (H - horizon);
        Color c = mix(hex(0xC9B27A), hex(0xB58A3E), smooth(0.0f, 0.35f, t));
        c = mix(c, hex(0x7E6A2C), smooth(0.35f, 1.0f, t));
        const float patches = n.fbmXY(u * 3.0f, v * 1.2f, 6, 4, 4) * 0.5f + 0.5f;
        c = mix(c, hex(0x8A8B3A), smooth(0.55f, 0.8f, patches) * 0.45f);
        const float streak = n.fbmXY(u * 40.0f, v * 4.0f, 80, 8, 2) * 0.5f + 0.5f;
        return scaled(c, 0.88f + 0.24f * streak);
    });
    // Blue hills far away, a nearer ridge in between.
    const Sdf far = [&n, horizon](Vec2 p) { return horizon - 18.0f - 40.0f * (n.fbmXY(p.x / 1280.0f, 0.2f, 3, 1, 4) * 0.5f + 0.5f) - p.y; };
    // The second shape cuts the hills off 2 pixels below the horizon. Without it they would cover
    // the whole plain, as the height test alone has no lower end.
    img.fill(sdf::intersect(far, [horizon](Vec2 p) { return p.y - horizon - 2; }), vertical(horizon - 60, horizon, hex(0x9AAFC0), hex(0xBFC5B8)), 1.5f);
    const Sdf ridge = [&n, horizon](Vec2 p) { return horizon + 4.0f - 16.0f * (n.fbmXY(p.x / 1280.0f, 0.6f, 4, 1, 3) * 0.5f + 0.5f) - p.y; };
    // The ridge reaches 6 pixels below the horizon, over the lower edge of the hills, and hides
    // that straight cut.
    img.fill(sdf::intersect(ridge, [horizon](Vec2 p) { return p.y - horizon - 6; }), vertical(horizon - 16, horizon + 6, hex(0xA99E74), hex(0xC4AE78)), 1.5f);
    // Acacias at three distances, and a herd grazing far off.
    Rng rng(272);
    const Color bark = hex(0x4A3524);
    // The trees get smaller and paler with distance, and their feet move up towards the horizon.
    // They share one random sequence with the herd, so changing an early tree also changes what
    // follows.
    acaciaTree(img, rng, n, {170, 560}, 1.25f, bark, hex(0x6E8A3A), hex(0x34491C));
    acaciaTree(img, rng, n, {1110, 520}, 0.85f, bark, hex(0x748E42), hex(0x3D5222));
    acaciaTree(img, rng, n, {610, 455}, 0.42f, scaled(bark, 1.3f), hex(0x8A9A60), hex(0x5B6B3C));
    acaciaTree(img, rng, n, {820, 448}, 0.3f, scaled(bark, 1.4f), hex(0x95A470), hex(0x6A7A4C));
    for (int i = 0; i < 9; ++i) {
        // Nine animals about 17 pixels apart, jittered so they do not form a row.
        const Vec2 c{690.0f + static_cast<float>(i) * 17.0f + rng.range(-5.0f, 5.0f), 462.0f + rng.range(-3.0f, 3.0f)};
        const Sdf beast = sdf::unite({sdf::ellipse(c, 6, 3), sdf::segment(c + Vec2{-4, 2}, c + Vec2{-4, 7}, 0.9f), sdf::segment(c + Vec2{4, 2}, c + Vec2{4, 7}, 0.9f),
                                      sdf::segment(c + Vec2{5, -1}, c + Vec2{9, 3}, 1.2f)});
        img.fill(beast, hex(0x4B3A28), 0.8f, {int(c.x) - 12, int(c.y) - 8, int(c.x) + 14, int(c.y) + 10});
    }
    // Warm light across the whole picture, darker at the edges where the menu sits.
    paintPixels(img, [&](float u, float v, int x, int y) {
        // Reads the pixel that is about to be overwritten. That works because each result depends
        // on its own pixel alone; a painter that read its neighbours would see some already
        // changed. It runs last so trees, hills and herd are darkened too.
        Color c = img.at(x, y);
        const float vignette = 1.0f - 0.35f * std::pow(length(Vec2{u - 0.55f, (v - 0.45f) * 0.9f}) * 1.5f, 2.2f);
        return scaled(c, std::max(0.45f, vignette));
    });
    return img;
}

// The grass close to the viewer, tall blades on a transparent band that tiles sideways.
Image menuGrass()
{
    const int W = 768, H = 165;
    Image img(W, H);
    Rng rng(274);
    for (int k = 0; k < 700; ++k) {
        const float x = rng.range(0.0f, static_cast<float>(W));
        // Roots lie 4 pixels below the image, so the blades are cut by the bottom edge and their
        // round ends do not show. The longest blade, 150, still ends about 19 pixels below the
        // top.
        const Vec2 root{x, static_cast<float>(H) + 4.0f};
        const float len = rng.range(45.0f, 150.0f);
        const float lean = rng.range(-0.35f, 0.35f);
        const Vec2 mid = root + Vec2{std::sin(lean), -std::cos(lean)} * (len * 0.55f);
        const Vec2 tip = mid + Vec2{std::sin(lean * 1.9f), -std::cos(lean * 1.9f)} * (len * 0.45f);
        const float w = rng.range(1.2f, 2.6f);
        const float shade = rng.range(0.55f, 1.1f);
        const Color c = scaled(mix(hex(0xB89A52), hex(0x7E8B3A), rng.uniform()), shade);
        // This gradient depends on y alone, so the copies moved sideways can use it as it is,
        // without the shift back that fillWrapped makes.
        const Paint paint = vertical(tip.y, root.y, scaled(c, 1.25f), scaled(c, 0.55f));
        // Wrapped sideways only: the band tiles left to right, never top to bottom.
        for (const float dx : {-static_cast<float>(W), 0.0f, static_cast<float>(W)}) {
            const Vec2 o{dx, 0};
            // The box moves with the copy. A copy that lies fully beside the image has no pixels
            // to paint, so no separate test is made for it.
            const Box area{int(std::min(root.x, tip.x) + dx) - 4, int(tip.y) - 4, int(std::max(root.x, tip.x) + dx) + 5, H};
            img.fill(sdf::unite(sdf::tapered(root + o, mid + o, w, w * 0.6f), sdf::tapered(mid + o, tip + o, w * 0.6f, 0.3f)), paint, 1.0f, area);
        }
    }
    return img;
}

// The ring around the selected level button.
Image levelMarker()
{
    Image img(160, 160);
    const Sdf body = sdf::box({80, 80}, {76, 76}, 22);
    // A band of 3.5 pixels to either side of the box edge. The edge is 4 pixels from the border,
    // so the solid ring ends half a pixel inside the image.
    const Sdf ringShape = [body](Vec2 p) { return std::fabs(body(p)) - 3.5f; };
    img.fill(sdf::grow(ringShape, 3.0f), withAlpha(hex(0xFFE27A), 0.35f), 4.0f);
    img.fill(ringShape, hex(0xFFE27A), 1.0f);
    return img;
}

// The soft shadow a level button casts; the next mission's star takes its place.
Image levelShadow()
{
    Image img(128, 128);
    // Nothing but a blurred box: the softness of 10 does the blurring, and the 24 free pixels at
    // each side give it room.
    img.fill(sdf::box({64, 67}, {40, 40}, 12), withAlpha(hex(0x000000), 0.5f), 10.0f);
    return img;
}

// A pointing hand, finger to the right, for the store's hint.
Image iconHand()
{
    Image img(128, 128);
    const Color skin = hex(0xF2C9A0), edge = hex(0x7A4E2E);
    // Palm, finger, curled fingers and thumb are united before the outline is made, so the brown
    // edge follows the whole hand and does not run between its parts.
    const Sdf hand = sdf::unite({sdf::box({48, 70}, {26, 24}, 12), sdf::box({92, 56}, {30, 8}, 8), sdf::box({70, 72}, {12, 7}, 6),
                                 sdf::box({68, 86}, {10, 6}, 5), sdf::ellipse({36, 50}, 10, 16, 0.6f)});
    img.fill(sdf::grow(hand, 3.0f), edge, 1.0f);
    img.fill(hand, vertical(40, 100, scaled(skin, 1.1f), scaled(skin, 0.8f)), 1.0f);
    img.dropShadow(3, 4, 3, 0.4f);
    return img;
}

// A plain white square, tinted by whoever draws it (dimmers, bars).
Image whiteSquare() { return Image(8, 8, hex(0xFFFFFF)); }

// ======================================================================

struct Job {
    // Path below the output folder, without extension; main adds ".png". The filters are matched
    // against this text.
    const char* name;
    // Paints the image when called. Plain functions are stored directly; painters that take
    // arguments are wrapped in a lambda that supplies them.
    std::function<Image()> make;
};

} // namespace

// Goes through the job list in order, painting and writing one image at a time, so at most one
// finished picture is held in memory. The exit code is 0 when every wanted image was written, 1
// when at least one write failed, and 2 when no folder was given.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [NAME_FILTER...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out(argv[1]);

    // Building the list paints nothing; a picture is made when its job is reached. Jobs do not
    // depend on each other, since the wounded skins paint their own base again, so the order is
    // free and any of them can be built alone.
    const std::vector<Job> jobs = {
        {"Images/deerskin", deerSkin},
        {"Images/cheetahskin", cheetahSkin},
        {"Images/crocodileskin", crocodileSkin},
        {"Images/hipposkin", hippoSkin},
        {"Images/buffaloskin", buffaloSkin},
        {"Images/deerwounded", [] { return wounded(deerSkin(), 1001, 3); }},
        {"Images/cheetahwounded", [] { return wounded(cheetahSkin(), 1002, 3); }},
        {"Images/crocodilewounded", [] { return wounded(crocodileSkin(), 1003, 3); }},
        {"Images/hippowounded", [] { return wounded(hippoSkin(), 1004, 4); }},
        {"Images/buffalowounded", [] { return wounded(buffaloSkin(), 1005, 4, 1.6f); }},
        {"Images/Store/star2", star2},
        {"Images/ScopeOverlay", scopeOverlay},
        {"Images/CrosshairEnemy", [] { return crosshair(hex(0xFF3B30)); }},
        {"Images/CrosshairNormal", [] { return crosshair(hex(0xFFFFFF)); }},
        {"Images/CrosshairRing", crosshairRing},
        {"Images/CrosshairDiamond", crosshairDiamond},
        {"Images/UI/Panel", panel},
        {"Images/UI/Button", [] { return button(kGreen, false); }},
        {"Images/UI/ButtonPressed", [] { return button(kGreen, true); }},
        {"Images/UI/ButtonRed", [] { return button(kRed, false); }},
        {"Images/UI/Round", roundButton},
        {"Images/UI/SliderTrack", sliderTrack},
        {"Images/UI/SliderHandle", sliderHandle},
        {"Images/Icons/Pause", iconPause},
        {"Images/Icons/Fire", iconFire},
        {"Images/Icons/Reload", iconReload},
        {"Images/Icons/Zoom", iconZoom},
        {"Images/Icons/Home", iconHome},
        {"Images/Icons/Restart", iconRestart},
        {"Images/Icons/Next", iconNext},
        {"Images/Icons/Play", iconPlay},
        {"Images/Icons/Settings", iconSettings},
        {"Images/Icons/Coin", iconCoin},
        {"Images/Icons/Clock", iconClock},
        {"Images/Icons/Skull", iconSkull},
        {"Images/Icons/Lock", iconLock},
        {"Images/Icons/Sound", iconSound},
        {"Images/Icons/Music", iconMusic},
        {"Images/Level/Locked", [] { return levelTile(kLockedTile, true, false); }},
        {"Images/Level/Open", [] { return levelTile(kOpenTile, false, false); }},
        {"Images/Level/Next", [] { return levelTile(kOpenTile, false, true); }},
        {"Images/Nature/Grass", grass},
        {"Images/Nature/Bark", bark},
        {"Images/Nature/Rock", rock},
        {"Images/Nature/Leaves", leaves},
        {"Images/Nature/Dust", dust},
        {"Images/Nature/Blood", bloodDrop},
        {"Images/Nature/Flash", muzzleFlash},
        {"Images/Nature/Smoke", smoke},
        {"Images/Splash", splash},
        {"Images/Menu/Savanna", menuSavanna},
        {"Images/Menu/Grass", menuGrass},
        {"Images/Level/Marker", levelMarker},
        {"Images/Level/Shadow", levelShadow},
        {"Images/Icons/Hand", iconHand},
        {"Images/UI/White", whiteSquare},
    };

    int failures = 0;
    for (const Job& j : jobs) {
        if (argc > 2) {
            bool wanted = false;
            // A plain, case-sensitive substring search, where one match among the filters is
            // enough. "deer" selects the healthy and the wounded skin, and "Images/Icons" the
            // whole folder. A filter that matches nothing is not reported and does not change the
            // exit code.
            for (int a = 2; a < argc; ++a) wanted = wanted || std::string(j.name).find(argv[a]) != std::string::npos;
            if (!wanted) continue;
        }
        const std::filesystem::path file = out / (std::string(j.name) + ".png");
        // The names contain subfolders, which must exist before the file is opened. Folders that
        // are already there are no error.
        std::filesystem::create_directories(file.parent_path());
        // A failed write is reported and counted, but the loop goes on, so one bad file does not
        // keep the others from being made.
        if (!j.make().writePng(file.string())) {
            std::fprintf(stderr, "failed to write %s\n", file.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
