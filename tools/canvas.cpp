/*
 * Shapes are functions from a point to a signed distance, and Image::fill turns that distance into
 * pixel coverage, asks a Paint for the colour and hands both to blend, which does the compositing
 * for fill, composite and dropShadow alike. Shape functions capture their parameters by value, so
 * they can be nested and outlive the call that built them. Noise keeps nothing but a seed: results
 * depend on the coordinates, the seed and the arguments, and lattice indices are wrapped so that
 * tiles repeat. Colours stay as straight-alpha floats until writePng quantises them to bytes. The
 * compressor macro has to be defined before the stb implementation is included.
 */
#include "canvas.h"

#include <algorithm>
#include <numbers>

#include <zlib.h>

#include <cstdlib>

// PNG data is deflated by zlib at its best level rather than by stb's own compressor: the
// images come out a third smaller, byte for byte the same on every run.
static unsigned char* deflateBest(unsigned char* data, int length, int* outLength, int /*quality*/)
{
    // compressBound gives the worst-case size, so incompressible data fits too. The variable goes
    // into compress2 as the capacity and comes back as the length used.
    uLongf size = compressBound(static_cast<uLong>(length));
    // stb releases this buffer itself, with free by default, so it has to come from malloc rather
    // than new.
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    // A null result makes stbi_write_png return 0, which writePng reports as false. After a failed
    // malloc the free below acts on null and does nothing.
    if (!out || compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
#define STBIW_ZLIB_COMPRESS deflateBest
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tg {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
float clampUnit(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
// The remainder of a negative number is negative in C++, hence the second step: for i = -1 and n =
// 8, -1 + 8 = 7. n must be positive.
int wrapIndex(int i, int n) { return ((i % n) + n) % n; }
} // namespace

// Bits above the low 24 are ignored; 0xFF8000 gives r = 1, g = 128/255, b = 0.
Color hex(uint32_t rgb, float alpha)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// t is not clamped, so values outside 0..1 extrapolate past a or b. Alpha is interpolated along
// with the colour.
Color mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// ---------------------------------------------------------------- image

Image::Image(int width, int height, Color fill)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * static_cast<size_t>(height), fill)
{
}

// Source-over for straight alpha: the colours are weighted by their share of the resulting alpha.
// With both alphas at 0.5, sa = 0.5, keep = 0.25 and oa = 0.75, so the new colour counts two
// thirds and the old one third.
void Image::blend(int x, int y, Color c, float coverage)
{
    // Clipping here lets composite pass offsets that push pixels off the image.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float sa = clampUnit(c.a * coverage);
    // Beyond saving work, this keeps oa above zero for the divisions below, even on a fully
    // transparent destination.
    if (sa <= 0.0f) return;
    Color& d = at(x, y);
    const float keep = d.a * (1.0f - sa);
    const float oa = sa + keep;
    d.r = (c.r * sa + d.r * keep) / oa;
    d.g = (c.g * sa + d.g * keep) / oa;
    d.b = (c.b * sa + d.b * keep) / oa;
    d.a = oa;
}

void Image::fill(const Sdf& shape, const Paint& paint, float soft) { fill(shape, paint, soft, bounds()); }

void Image::fill(const Sdf& shape, const Paint& paint, float soft, Box area)
{
    const int x0 = std::max(0, area.x0), y0 = std::max(0, area.y0);
    const int x1 = std::min(w_, area.x1), y1 = std::min(h_, area.y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Shapes and paints are sampled at the pixel's centre, so pixel 0 is evaluated at 0.5.
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // A pixel centre exactly on the edge gets half coverage. With soft = 1 the ramp runs
            // from full at -0.5 to none at +0.5; with soft = 4 a distance of 1 still gives 0.25.
            // soft must be above zero.
            const float cov = clampUnit(0.5f - shape(p) / soft);
            if (cov > 0.0f) blend(x, y, paint(p), cov);
        }
}

void Image::composite(const Image& top, float opacity, int dx, int dy)
{
    for (int y = 0; y < top.h_; ++y)
        for (int x = 0; x < top.w_; ++x) blend(x + dx, y + dy, top.at(x, y), opacity);
}

void Image::dropShadow(float dx, float dy, int blurRadius, float opacity, Color shade)
{
    std::vector<float> alpha(px_.size(), 0.0f);
    // The offset is rounded to whole pixels, so the alpha is copied without resampling.
    const int ox = static_cast<int>(std::lround(dx)), oy = static_cast<int>(std::lround(dy));
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const int sx = x - ox, sy = y - oy;
            if (sx >= 0 && sy >= 0 && sx < w_ && sy < h_) alpha[static_cast<size_t>(y * w_ + x)] = at(sx, sy).a;
        }
    blurField(alpha, w_, h_, blurRadius, false);
    // The colour is the shade everywhere and the alpha is filled in from the blurred field, so the
    // alpha of shade itself has no effect; opacity sets the strength.
    Image under(w_, h_, withAlpha(shade, 0.0f));
    for (size_t i = 0; i < alpha.size(); ++i) under.px_[i].a = clampUnit(alpha[i] * opacity);
    // The existing picture is drawn over the shadow, so px_ must stay intact until this is done
    // and is replaced afterwards. Both images have the same size, which keeps w_ and h_ valid.
    under.composite(*this);
    px_ = std::move(under.px_);
}

bool Image::writePng(const std::string& path) const
{
    // Transparent pixels take the colour of their visible neighbours, so texture
    // filtering at a sprite's edge blends towards its own colour instead of black.
    std::vector<Color> bled = px_;
    std::vector<char> known(px_.size());
    // Half a step of 1/255 is where alpha starts to round to a nonzero byte, so pixels that would
    // be written as fully transparent count as unknown.
    for (size_t i = 0; i < px_.size(); ++i) known[i] = px_[i].a > 0.5f / 255.0f;
    // Colour spreads by one pixel per pass, diagonals included, so it reaches six pixels out from
    // the visible area.
    for (int pass = 0; pass < 6; ++pass) {
        // Pixels filled in this pass are marked in a separate copy and serve as sources from the
        // next pass on. Marking them in known directly would make the result depend on scan order.
        std::vector<char> next = known;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const size_t i = static_cast<size_t>(y * w_ + x);
                if (known[i]) continue;
                float r = 0, g = 0, b = 0;
                int n = 0;
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox) {
                        const int nx = x + ox, ny = y + oy;
                        if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                        const size_t j = static_cast<size_t>(ny * w_ + nx);
                        if (!known[j]) continue;
                        r += bled[j].r;
                        g += bled[j].g;
                        b += bled[j].b;
                        ++n;
                    }
                if (n > 0) {
                    bled[i] = {r / static_cast<float>(n), g / static_cast<float>(n), b / static_cast<float>(n), 0.0f};
                    next[i] = 1;
                }
            }
        known.swap(next);
    }
    std::vector<unsigned char> bytes(px_.size() * 4);
    auto q = [](float v) { return static_cast<unsigned char>(std::lround(clampUnit(v) * 255.0f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        bytes[4 * i + 0] = q(bled[i].r);
        bytes[4 * i + 1] = q(bled[i].g);
        bytes[4 * i + 2] = q(bled[i].b);
        // Alpha comes from the untouched px_, so bleeding changes the hidden colour but not the
        // transparency.
        bytes[4 * i + 3] = q(px_[i].a);
    }
    // Fully opaque images are written without their alpha channel (the game loads every image
    // as RGBA either way); that is a quarter less to compress.
    bool opaque = true;
    for (size_t i = 0; i < px_.size() && opaque; ++i) opaque = bytes[4 * i + 3] == 255;
    if (opaque) {
        // Packing in place works because it runs forwards: pixel 1 moves from bytes 4..6 to 3..5,
        // and the write position never passes data still to be read.
        for (size_t i = 0; i < px_.size(); ++i)
            for (int c = 0; c < 3; ++c) bytes[3 * i + static_cast<size_t>(c)] = bytes[4 * i + static_cast<size_t>(c)];
        return stbi_write_png(path.c_str(), w_, h_, 3, bytes.data(), w_ * 3) != 0;
    }
    return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
}

// Blurs rows into tmp, then columns back into field, three times over. A running sum replaces
// adding up the whole window per pixel, so the cost per pixel hardly depends on the radius. field
// must hold w * h values.
void blurField(std::vector<float>& field, int w, int h, int radius, bool wrap)
{
    if (radius <= 0) return;
    std::vector<float> tmp(field.size());
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    auto sample = [&](const std::vector<float>& f, int x, int y) -> float {
        if (wrap) return f[static_cast<size_t>(wrapIndex(y, h) * w + wrapIndex(x, w))];
        // Outside counts as zero while norm stays the same, so without wrapping the values fade
        // towards the borders.
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return f[static_cast<size_t>(y * w + x)];
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            float acc = 0.0f;
            for (int k = -radius; k <= radius; ++k) acc += sample(field, k, y);
            for (int x = 0; x < w; ++x) {
                tmp[static_cast<size_t>(y * w + x)] = acc * norm;
                // Slides the window one step: at x = 5 with radius 2 it covers 3..7, so sample 8
                // enters and sample 3 leaves.
                acc += sample(field, x + radius + 1, y) - sample(field, x - radius, y);
            }
        }
        for (int x = 0; x < w; ++x) {
            float acc = 0.0f;
            for (int k = -radius; k <= radius; ++k) acc += sample(tmp, x, k);
            for (int y = 0; y < h; ++y) {
                field[static_cast<size_t>(y * w + x)] = acc * norm;
                acc += sample(tmp, x, y + radius + 1) - sample(tmp, x, y - radius);
            }
        }
    }
}

// ---------------------------------------------------------------- shapes

namespace sdf {

Sdf circle(Vec2 c, float r)
{
    return [=](Vec2 p) { return length(p - c) - r; };
}

Sdf ellipse(Vec2 c, float rx, float ry, float angle)
{
    return [=](Vec2 p) {
        // Turning the point backwards into the ellipse's own axes has the same effect as turning
        // the ellipse forwards.
        const Vec2 q = rotate(p - c, -angle);
        const float k0 = length({q.x / rx, q.y / ry});
        const float k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
        // At the centre k0 and k1 both vanish; the nearest edge there is the smaller radius away.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    };
}

Sdf ring(Vec2 c, float r, float halfWidth)
{
    return [=](Vec2 p) { return std::fabs(length(p - c) - r) - halfWidth; };
}

Sdf box(Vec2 c, Vec2 half, float radius, float angle)
{
    return [=](Vec2 p) {
        const Vec2 d = rotate(p - c, -angle);
        // The rectangle is shrunk by the radius and the final subtraction grows it back, which
        // rounds the corners while keeping the extents. With half = (10, 6), radius 2 and a point
        // at (12, 0), q = (4, -4) and the result is 4 - 2 = 2.
        const Vec2 q{std::fabs(d.x) - half.x + radius, std::fabs(d.y) - half.y + radius};
        const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // The first term measures points beyond the shrunk rectangle, the second is negative for
        // points inside it; at least one of them is zero.
        return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Sdf segment(Vec2 a, Vec2 b, float radius)
{
    return tapered(a, b, radius, radius);
}

Sdf tapered(Vec2 a, Vec2 b, float ra, float rb)
{
    const Vec2 ab = b - a;
    // The floor avoids dividing by zero when a and b coincide; t is then 0 and the shape is a disc
    // of radius ra.
    const float len2 = std::max(dot(ab, ab), 1e-9f);
    return [=](Vec2 p) {
        const float t = clampUnit(dot(p - a, ab) / len2);
        return length(p - (a + ab * t)) - (ra + (rb - ra) * t);
    };
}

// Takes the distance to the nearest edge and finds the sign by even-odd crossings, so either
// winding order works. At least one point is required, since v[0] is read unconditionally.
Sdf polygon(std::vector<Vec2> v)
{
    return [v = std::move(v)](Vec2 p) {
        float d = dot(p - v[0], p - v[0]);
        float s = 1.0f;
        // j trails i and starts at the last vertex, so the closing edge is included without
        // repeating the first point.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Vec2 e = v[j] - v[i];
            const Vec2 w = p - v[i];
            const Vec2 b = w - e * clampUnit(dot(w, e) / std::max(dot(e, e), 1e-9f));
            d = std::min(d, dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            // The sign flips when the edge crosses the horizontal line through p on one particular
            // side of it. Pairing >= with < makes a vertex level with p belong to one of its two
            // edges, not both.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf arc(Vec2 c, float r, float halfWidth, float a0, float a1)
{
    const Vec2 e0 = c + Vec2{std::cos(a0), std::sin(a0)} * r;
    const Vec2 e1 = c + Vec2{std::cos(a1), std::sin(a1)} * r;
    const float span = a1 - a0;
    return [=](Vec2 p) {
        const Vec2 d = p - c;
        float ang = std::atan2(d.y, d.x) - a0;
        // Brings the angle past a0 into 0..kTau, across the jump of atan2 at pi: with a0 = 3 and a
        // point at -3, -6 becomes about 0.28. The test below expects a1 >= a0.
        ang -= kTau * std::floor(ang / kTau);
        if (ang <= span) return std::fabs(length(d) - r) - halfWidth;
        // Beyond the sweep the nearer end point counts, which makes the round caps.
        return std::min(length(p - e0), length(p - e1)) - halfWidth;
    };
}

// Even vertices lie on the outer radius and odd ones on the inner, in order for polygon(): 5
// points give 10 vertices, 36 degrees apart, the first at angle rotation.
std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int points, float rotation)
{
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = rotation + static_cast<float>(i) * kTau / static_cast<float>(points * 2);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return v;
}

Sdf unite(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf unite(std::vector<Sdf> parts)
{
    return [parts = std::move(parts)](Vec2 p) {
        // An empty list leaves this huge distance everywhere, so filling it draws nothing.
        float d = 1e9f;
        for (const Sdf& s : parts) d = std::min(d, s(p));
        return d;
    };
}

// Negating cut swaps its inside and outside, and the maximum keeps points that are in from but not
// in cut. Away from the edge the value can fall short of the true distance, which shows in wide
// soft ramps or a large grow().
Sdf subtract(Sdf from, Sdf cut)
{
    return [a = std::move(from), b = std::move(cut)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf intersect(Sdf a, Sdf b)
{
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf grow(Sdf a, float by)
{
    return [a = std::move(a), by](Vec2 p) { return a(p) - by; };
}

// Moving the shape by an offset is the same as sampling it at the point moved back by that offset.
Sdf translate(Sdf a, Vec2 by)
{
    return [a = std::move(a), by](Vec2 p) { return a(p - by); };
}

} // namespace sdf

// ---------------------------------------------------------------- noise

namespace {
struct GradientTable {
    Vec2 g[16];
    GradientTable()
    {
        for (int i = 0; i < 16; ++i) {
            // The half step puts the first direction at 11.25 degrees, so none of the sixteen lies
            // along an axis or a diagonal.
            const float a = (static_cast<float>(i) + 0.5f) * kTau / 16.0f;
            g[i] = {std::cos(a), std::sin(a)};
        }
    }
};
// Filled during static initialisation, so noise should not be sampled from another file's static
// initialisers, whose order relative to this one is not fixed.
const GradientTable kGradients;

// Slope and curvature are zero at 0 and 1, so neighbouring lattice cells join without visible
// creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
} // namespace

float Noise::gradient(float x, float y, int periodX, int periodY, uint32_t salt) const
{
    // floor rather than a plain cast, which rounds towards zero: x = -0.3 belongs to cell -1 with
    // fx = 0.7.
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const int ix = static_cast<int>(fx0), iy = static_cast<int>(fy0);
    const float fx = x - fx0, fy = y - fy0;
    const uint32_t seed = seed_ ^ (salt * 0x632BE5ABu);
    auto corner = [&](int cx, int cy, float dx, float dy) {
        // The hash uses the wrapped cell while the offsets stay unwrapped: with periodX = 4 the
        // right-hand corner of cell 3 shares the gradient of cell 0, which makes the tile
        // seamless. Both periods must be positive.
        const Vec2 g = kGradients.g[hash32(wrapIndex(cx, periodX), wrapIndex(cy, periodY), seed) & 15u];
        return g.x * dx + g.y * dy;
    };
    const float n00 = corner(ix, iy, fx, fy);
    const float n10 = corner(ix + 1, iy, fx - 1.0f, fy);
    const float n01 = corner(ix, iy + 1, fx, fy - 1.0f);
    const float n11 = corner(ix + 1, iy + 1, fx - 1.0f, fy - 1.0f);
    const float u = fade(fx), v = fade(fy);
    const float a = n00 + (n10 - n00) * u;
    const float b = n01 + (n11 - n01) * u;
    // With unit gradients the interpolated value peaks near 0.71, so this stretches it to about
    // -1..1.
    return (a + (b - a) * v) * 1.4f;
}

float Noise::fbmXY(float u, float v, int cellsX, int cellsY, int octaves, float gain) const
{
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    int px = cellsX, py = cellsY;
    for (int o = 0; o < octaves; ++o) {
        // u = 1 lands exactly px cells along, one full period, so every octave repeats over the
        // tile. The salt gives octaves different patterns, so that their lattices do not line up
        // in shape.
        sum += amp * gradient(u * static_cast<float>(px), v * static_cast<float>(py), px, py, static_cast<uint32_t>(o + 1));
        norm += amp;
        amp *= gain;
        px *= 2;
        py *= 2;
    }
    // Dividing by the summed amplitudes keeps the range independent of octaves and gain; three
    // octaves at gain 0.5 divide by 1.75. octaves must be at least 1, or this is 0 / 0.
    return sum / norm;
}

float Noise::ridgedXY(float u, float v, int cellsX, int cellsY, int octaves, float gain) const
{
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    int px = cellsX, py = cellsY;
    for (int o = 0; o < octaves; ++o) {
        // Zero crossings become peaks of 1, and the squaring below narrows them: noise of 0.5
        // contributes 0.25. Salts start at 101 to stay apart from those of fbmXY.
        const float n = 1.0f - std::fabs(gradient(u * static_cast<float>(px), v * static_cast<float>(py), px, py, static_cast<uint32_t>(o + 101)));
        sum += amp * n * n;
        norm += amp;
        amp *= gain;
        px *= 2;
        py *= 2;
    }
    return sum / norm;
}

Noise::Cell Noise::worleyXY(float u, float v, int cellsX, int cellsY, float jitter) const
{
    const float x = u * static_cast<float>(cellsX), y = v * static_cast<float>(cellsY);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    Cell best{1e9f, 1e9f, {0, 0}, 0};
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            const int cx = ix + ox, cy = iy + oy;
            // The wrapped index picks the random values and the unwrapped one places the point, so
            // a neighbour across the tile's border sits beside the sample instead of a whole tile
            // away.
            const int wx = wrapIndex(cx, cellsX), wy = wrapIndex(cy, cellsY);
            const uint32_t h = hash32(wx, wy, seed_ ^ 0xA511E9B3u);
            // The low 16 bits of the hash shift x and the high 16 shift y. A jitter of 0.9 moves
            // the point by up to 0.45 cells from the centre; up to 1 it stays within its own cell.
            const float jx = (static_cast<float>(h & 0xFFFF) / 65535.0f - 0.5f) * jitter;
            const float jy = (static_cast<float>(h >> 16) / 65535.0f - 0.5f) * jitter;
            const Vec2 pt{static_cast<float>(cx) + 0.5f + jx, static_cast<float>(cy) + 0.5f + jy};
            const float d = length(pt - Vec2{x, y});
            if (d < best.f1) {
                // The previous nearest point becomes the second nearest, so f2 has to be saved
                // before f1 is overwritten.
                best.f2 = best.f1;
                best.f1 = d;
                best.nearest = {pt.x / static_cast<float>(cellsX), pt.y / static_cast<float>(cellsY)};
                // Hashed with a different constant from the position, so a cell's id does not
                // follow from where its point lies, and wrapped copies of a cell share it.
                best.id = hash32(wx, wy, seed_ ^ 0x1234567u);
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    return best;
}

} // namespace tg
