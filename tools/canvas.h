// Small raster kit for the texture generator: a float RGBA image, shapes as
// signed distance functions (antialiased analytically from the distance),
// tileable noise, blur and PNG output.
#pragma once

#include "rng.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tg {

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline Vec2 rotate(Vec2 p, float radians)
{
    const float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Straight (not premultiplied) alpha, sRGB-encoded 0..1 channels.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};
Color hex(uint32_t rgb, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
Color scaled(Color c, float brightness); // rgb * brightness, alpha kept
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

struct Box {
    int x0, y0, x1, y1; // half-open pixel rectangle
};

using Sdf = std::function<float(Vec2)>;   // distance in pixels, negative inside
using Paint = std::function<Color(Vec2)>; // colour at a pixel position

class Image {
public:
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    int width() const { return w_; }
    int height() const { return h_; }
    Color& at(int x, int y) { return px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]; }
    const Color& at(int x, int y) const { return px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]; }
    Box bounds() const { return {0, 0, w_, h_}; }

    // Source-over compositing of `c` scaled by `coverage`.
    void blend(int x, int y, Color c, float coverage);
    // Fills a shape; `soft` widens the antialiasing ramp (in pixels) for feathered edges.
    void fill(const Sdf& shape, const Paint& paint, float soft = 1.0f);
    void fill(const Sdf& shape, const Paint& paint, float soft, Box area);
    void fill(const Sdf& shape, Color c, float soft = 1.0f) { fill(shape, [c](Vec2) { return c; }, soft); }
    void fill(const Sdf& shape, Color c, float soft, Box area) { fill(shape, [c](Vec2) { return c; }, soft, area); }
    // Draws `top` over this image, offset by (dx, dy) pixels.
    void composite(const Image& top, float opacity = 1.0f, int dx = 0, int dy = 0);
    // Puts a blurred, offset copy of the alpha underneath everything drawn so far.
    void dropShadow(float dx, float dy, int blurRadius, float opacity, Color shade = {0, 0, 0, 1});

    bool writePng(const std::string& path) const;

private:
    int w_, h_;
    std::vector<Color> px_;
};

// Three box passes approximate a Gaussian of sigma ~ radius.
void blurField(std::vector<float>& field, int w, int h, int radius, bool wrap);

// ---------------------------------------------------------------- shapes

namespace sdf {
Sdf circle(Vec2 c, float r);
Sdf ellipse(Vec2 c, float rx, float ry, float angle = 0.0f);
Sdf ring(Vec2 c, float r, float halfWidth);
// Rounded rectangle around centre `c` with half extents `half`.
Sdf box(Vec2 c, Vec2 half, float radius, float angle = 0.0f);
Sdf segment(Vec2 a, Vec2 b, float radius);
// Capsule whose radius goes from ra at a to rb at b.
Sdf tapered(Vec2 a, Vec2 b, float ra, float rb);
Sdf polygon(std::vector<Vec2> points);
// Part of a ring from angle a0 to a1 (radians, counter-clockwise in image space
// where y points down, so positive angles turn clockwise on screen), round caps.
Sdf arc(Vec2 c, float r, float halfWidth, float a0, float a1);
std::vector<Vec2> starPoints(Vec2 c, float outer, float inner, int points, float rotation);

Sdf unite(Sdf a, Sdf b);
Sdf unite(std::vector<Sdf> parts);
Sdf subtract(Sdf from, Sdf cut);
Sdf intersect(Sdf a, Sdf b);
Sdf grow(Sdf a, float by); // positive grows, negative shrinks
Sdf translate(Sdf a, Vec2 by);
} // namespace sdf

// ---------------------------------------------------------------- noise

// Tileable noise over the unit square: the same value at u and u+1.
class Noise {
public:
    explicit Noise(uint32_t seed) : seed_(seed) {}

    // Gradient noise in lattice cells, wrapping every `periodX` x `periodY` cells. About -1..1.
    float gradient(float x, float y, int periodX, int periodY, uint32_t salt = 0) const;
    // Fractal sum over the tile with `cellsX` x `cellsY` lattice cells at the first octave;
    // unequal counts stretch the grain (fur, bark fibres) while keeping the tile seamless.
    float fbmXY(float u, float v, int cellsX, int cellsY, int octaves, float gain = 0.5f) const;
    float fbm(float u, float v, int cells, int octaves, float gain = 0.5f) const { return fbmXY(u, v, cells, cells, octaves, gain); }
    // Sharp creases where the noise crosses zero, turned into ridges: cracks, wrinkles. 0..1.
    float ridgedXY(float u, float v, int cellsX, int cellsY, int octaves, float gain = 0.5f) const;

    struct Cell {
        float f1, f2;   // distance to nearest and second-nearest feature point, in cells
        Vec2 nearest;   // nearest feature point in tile coordinates (may be outside 0..1)
        uint32_t id;    // stable id of the nearest cell
    };
    // Worley cellular noise with jittered points on a `cellsX` x `cellsY` grid over the tile.
    Cell worleyXY(float u, float v, int cellsX, int cellsY, float jitter = 0.9f) const;
    Cell worley(float u, float v, int cells, float jitter = 0.9f) const { return worleyXY(u, v, cells, cells, jitter); }

private:
    uint32_t seed_;
};

} // namespace tg
