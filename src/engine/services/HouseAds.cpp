/*
 * Draws the house ads with flat quads, discs and text: a full-screen interstitial, a full-screen
 * rewarded video and a banner in strip or box form. All three share Picture, a procedural
 * landscape, and the two full-screen ads also share the label, headline and close control. Nothing
 * is kept between calls; the caller passes elapsed time and geometry each frame. Coordinates have
 * their origin at the bottom left, and full-screen sizes scale with screen height relative to 720.
 * Every element of an ad gets the same order value, so layering depends on the sequence of the
 * calls.
 */
#include "services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "services/ShapeTextures.h"

namespace engine {
namespace {
void Fill(const Rect2& r, const Color& c, int order) {
  Draw2D::Quad(r, c, {}, {0, 0, 1, 1}, order);
}

void Ellipse(Vec2 centre, Vec2 size, const Color& c, int order) {
  Draw2D::Quad({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y}, c,
               ShapeTextures::Disc(), {0, 0, 1, 1}, order);
}

// A bar of `size` centred on `centre`, turned by `degrees`.
void Bar(Vec2 centre, Vec2 size, float degrees, const Color& c, int order) {
  Draw2D::Quad({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y}, c, {},
               {0, 0, 1, 1}, order, degrees);
}

// t = 0 gives a and t = 1 gives b; alpha is blended too.
Color Mix(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Stable per-blade variety without touching the game's seeded random generator.
float Hash(int i) {
  // The fraction left after scaling the sine looks random, yet the same i gives the same value
  // every frame, so blades do not jump. Subtracting the floor keeps it non-negative for negative
  // products as well.
  const float v = std::sin(static_cast<float>(i) * 12.9898f) * 43758.5453f;
  return v - std::floor(v);
}

TextStyle Style(float size, const Color& color, TextAlign align = TextAlign::Left,
                bool bold = false) {
  TextStyle s;
  s.size = size;
  s.color = color;
  s.align = align;
  s.bold = bold;
  return s;
}

int SecondsLeft(float total, float elapsed) {
  // Rounds up, so a 5 second clip shows 5 at the start and still 5 after half a second. The small
  // slack keeps float error just above a whole number from showing one second too many; past the
  // end the result stays 0.
  return std::max(0, static_cast<int>(std::ceil(total - elapsed - 1e-4f)));
}

// Only draws; the caller decides whether the control is active, which makes it darker, more opaque
// and bold.
void CloseControl(const Rect2& r, const std::string& text, bool active, float s, int order) {
  ShapeTextures::RoundedBox(
      r, 12 * s, active ? Color(0.05f, 0.05f, 0.05f, 0.85f) : Color(0.2f, 0.2f, 0.2f, 0.55f),
      order);
  TextStyle st =
      Style(22 * s, active ? Color::White() : Color(1, 1, 1, 0.55f), TextAlign::Center, active);
  Draw2D::Text(text, r, st, order);
}

void Label(const std::string& text, Vec2 screen, float s, int order) {
  TextStyle st = Style(17 * s, Color(1, 1, 1, 0.9f));
  // Measured in the style it is drawn with, so the box fits the text with 12 * s of padding on
  // either side.
  const Vec2 size = Draw2D::MeasureText(text, st);
  const Rect2 box{20 * s, screen.y - 20 * s - 34 * s, size.x + 24 * s, 34 * s};
  ShapeTextures::RoundedBox(box, 8 * s, Color(0, 0, 0, 0.55f), order);
  Draw2D::Text(text, {box.x + 12 * s, box.y, size.x + 2, box.h}, st, order);
}

void Headline(const std::string& headline, const std::string& tagline, Vec2 screen, float s,
              int order) {
  TextStyle big = Style(84 * s, Color(1, 0.95f, 0.82f), TextAlign::Center, true);
  big.shadow = true;
  // The tagline's box top lies 6 * s below this box, so the two never overlap at any screen
  // height.
  Draw2D::Text(headline, {0, screen.y * 0.64f, screen.x, 110 * s}, big, order);
  if (tagline.empty()) return;
  TextStyle small = Style(28 * s, Color(1, 1, 1, 0.92f), TextAlign::Center);
  small.shadow = true;
  small.wrap = true;
  Draw2D::Text(tagline, {screen.x * 0.15f, screen.y * 0.64f - 56 * s, screen.x * 0.7f, 50 * s},
               small, order);
}
}  // namespace

// The top right corner, as y grows upwards. On a 1280 by 720 screen this gives x 1090, y 648,
// width 170 and height 52.
Rect2 HouseAds::CloseRect(Vec2 screen) {
  const float s = screen.y / 720.0f;
  const float w = 170 * s, h = 52 * s, margin = 20 * s;
  return {screen.x - margin - w, screen.y - margin - h, w, h};
}

// Paints back to front: sky, sun, hills, field, stag, scope, grass. t only moves the grass, while
// dusk, from 0 to 1, shifts the sky and hill colours and lowers the sun. Hills and blades can
// reach beyond the area, so a caller drawing into part of the screen must set a clip first.
void HouseAds::Picture(const Rect2& a, float t, float dusk, int order) {
  const float horizon = a.y + a.h * 0.45f;
  // Sky: deep blue overhead to a warm band at the horizon, warmer as dusk falls.
  const Color top = Mix(Color(0.16f, 0.27f, 0.50f), Color(0.10f, 0.10f, 0.26f), dusk);
  const Color low = Mix(Color(0.98f, 0.74f, 0.44f), Color(0.93f, 0.45f, 0.28f), dusk);
  constexpr int kBands = 36;
  const float skyH = a.y + a.h - horizon;
  for (int i = 0; i < kBands; ++i) {
    const float f = static_cast<float>(i) / kBands;
    // Each band is one pixel taller than its share, which hides seams between neighbours. Squaring
    // f keeps the warm colour low: halfway up, only a quarter of the top colour is mixed in.
    Fill({a.x, horizon + skyH * f, a.w, skyH / kBands + 1}, Mix(low, top, f * f), order);
  }
  // The sun sinks towards the hills over the clip.
  const Vec2 sun{a.x + a.w * 0.70f, horizon + a.h * (0.17f - 0.15f * dusk)};
  // The larger, faint disc is the glow and goes under the sun itself. At dusk 1 the centre is only
  // 0.02 of the height above the horizon, so the field drawn later hides the lower part.
  Ellipse(sun, Vec2(a.h * 0.34f), Color(1, 0.85f, 0.55f, 0.18f), order);
  Ellipse(sun, Vec2(a.h * 0.16f), Color(1, 0.90f, 0.62f), order);
  // Far hills: wide ellipses whose lower halves the field covers.
  const Color hill = Mix(Color(0.30f, 0.32f, 0.36f), Color(0.20f, 0.18f, 0.26f), dusk);
  Ellipse({a.x + a.w * 0.18f, horizon}, {a.w * 0.62f, a.h * 0.20f}, hill, order);
  // Mixed slightly towards the horizon colour, so this hill looks hazier than its neighbours.
  Ellipse({a.x + a.w * 0.62f, horizon}, {a.w * 0.70f, a.h * 0.14f}, Mix(hill, low, 0.15f), order);
  Ellipse({a.x + a.w * 0.95f, horizon}, {a.w * 0.40f, a.h * 0.22f}, hill, order);
  // The field, darker towards the viewer.
  constexpr int kFieldBands = 14;
  const float fieldH = horizon - a.y;
  for (int i = 0; i < kFieldBands; ++i) {
    const float f = static_cast<float>(i) / kFieldBands;
    // f is 0 at the bottom edge, which gives the darkest band there.
    Fill({a.x, a.y + fieldH * f, a.w, fieldH / kFieldBands + 1},
         Mix(Color(0.20f, 0.19f, 0.09f), Color(0.46f, 0.40f, 0.20f), f), order);
  }
  // A stag standing in the grass, in silhouette. Only mirror-symmetric turns: the picture reads
  // the same whichever way the renderer turns a positive angle.
  const float k = a.h / 400.0f;
  // The point at the stag's feet; the parts below are offsets from it in units of k, which is 1
  // for an area 400 pixels high.
  const Vec2 d{a.x + a.w * 0.24f, horizon - a.h * 0.16f};
  const Color shade(0.11f, 0.09f, 0.07f);
  // The legs reach 31 * k above the feet while the body starts at 24 * k, so the overlap leaves no
  // gap.
  for (float leg : {-24.0f, -16.0f, 15.0f, 23.0f})
    Bar({d.x + leg * k, d.y + 15 * k}, {4.5f * k, 32 * k}, 0, shade, order);
  Ellipse({d.x, d.y + 38 * k}, {64 * k, 28 * k}, shade, order);
  Bar({d.x + 31 * k, d.y + 54 * k}, {10 * k, 30 * k}, 0, shade, order);
  Ellipse({d.x + 38 * k, d.y + 70 * k}, {22 * k, 11 * k}, shade, order);
  Bar({d.x + 29 * k, d.y + 84 * k}, {2.5f * k, 22 * k}, 24, shade, order);
  Bar({d.x + 39 * k, d.y + 84 * k}, {2.5f * k, 22 * k}, -24, shade, order);
  Bar({d.x - 33 * k, d.y + 46 * k}, {8 * k, 5 * k}, 0, shade, order);
  // The scope ring on its shoulder.
  const Vec2 aim{d.x + 10 * k, d.y + 40 * k};
  const float ring = 76 * k;
  const Color reticle(0.92f, 0.22f, 0.16f, 0.9f);
  Draw2D::Quad({aim.x - ring * 0.5f, aim.y - ring * 0.5f, ring, ring}, reticle,
               ShapeTextures::Ring(), {0, 0, 1, 1}, order);
  // Each arm straddles the ring, 40% outside and 60% inside, leaving the centre open. The minimum
  // thickness keeps the lines visible in a small picture.
  const float arm = ring * 0.32f, thick = std::max(1.5f, 2 * k);
  Fill({aim.x - ring * 0.5f - arm * 0.4f, aim.y - thick * 0.5f, arm, thick}, reticle, order);
  Fill({aim.x + ring * 0.5f - arm * 0.6f, aim.y - thick * 0.5f, arm, thick}, reticle, order);
  Fill({aim.x - thick * 0.5f, aim.y - ring * 0.5f - arm * 0.4f, thick, arm}, reticle, order);
  Fill({aim.x - thick * 0.5f, aim.y + ring * 0.5f - arm * 0.6f, thick, arm}, reticle, order);
  // Tall grass in front, swaying a little.
  constexpr int kBlades = 56;
  const float bladeW = std::max(2.0f, a.w * 0.006f);
  for (int i = 0; i < kBlades; ++i) {
    // The random shift is at most 0.8 of a slot, so blades stay in left-to-right order and cover
    // the width without large gaps.
    const float x = a.x + a.w * (static_cast<float>(i) + Hash(i) * 0.8f) / kBlades;
    // The offsets 101, 202 and 303 draw separate values from the same hash, so height, lean and
    // colour do not follow the horizontal shift. Heights run from 0.16 to 0.42 of the area.
    const float hgt = a.h * (0.16f + 0.26f * Hash(i + 101));
    const float lean = (Hash(i + 202) - 0.5f) * 14;
    // Adds up to 3 degrees either way to a fixed lean of up to 7; the phase shift per blade makes
    // the movement run through the grass as a wave.
    const float sway = std::sin(t * 1.3f + static_cast<float>(i) * 0.7f) * 3;
    const Color c = Mix(Color(0.55f, 0.48f, 0.18f), Color(0.86f, 0.72f, 0.36f), Hash(i + 303));
    // Centred at 0.45 of its height, a blade starts slightly below the area, so its tilted foot
    // does not show above the edge.
    Bar({x, a.y + hgt * 0.45f}, {bladeW, hgt}, lean + sway, c, order);
  }
  Fill({a.x, a.y, a.w, a.h * 0.04f}, Color(0.16f, 0.14f, 0.06f), order);
}

// closeIn is the time left until the close control wakes; zero or less shows it as active. The
// picture's dusk stays at 0.2, so only the grass moves.
void HouseAds::Interstitial(const AdConfig& c, Vec2 screen, float elapsed, float closeIn,
                            int order) {
  const float s = screen.y / 720.0f;
  const bool closeActive = closeIn <= 0;
  Fill({0, 0, screen.x, screen.y}, Color::Black(), order);
  Picture({0, 0, screen.x, screen.y}, elapsed, 0.2f, order);
  Label(c.interstitial.label, screen, s, order);
  Headline(c.interstitial.headline, c.interstitial.tagline, screen, s, order);
  const int left = SecondsLeft(closeIn, 0);
  // SecondsLeft can already give 0 while closeIn is still a hair above zero; the minimum of 1
  // avoids a countdown reading 0 on an inactive control.
  const std::string close = closeActive ? c.interstitial.closeText
                                        : AdConfig::FillIn(c.interstitial.closeInText, "seconds",
                                                           std::to_string(std::max(1, left)));
  CloseControl(CloseRect(screen), close, closeActive, s, order);
}

void HouseAds::Rewarded(const AdConfig& c, Vec2 screen, float elapsed, float length, int order) {
  const float s = screen.y / 720.0f;
  // A length of zero or less counts as finished, which also avoids dividing by zero. The same
  // value drives the dusk and the bar, so halfway through a 5 second video both stand at 0.5.
  const float progress = length > 0 ? Clamp01(elapsed / length) : 1.0f;
  Fill({0, 0, screen.x, screen.y}, Color::Black(), order);
  Picture({0, 0, screen.x, screen.y}, elapsed, progress, order);
  Label(c.rewarded.label, screen, s, order);
  Headline(c.rewarded.headline, c.rewarded.tagline, screen, s, order);
  const std::string countdown = AdConfig::FillIn(c.rewarded.countdownText, "seconds",
                                                 std::to_string(SecondsLeft(length, elapsed)));
  TextStyle st = Style(30 * s, Color::White(), TextAlign::Center, true);
  st.shadow = true;
  // The top of this box is 10 * s below the tagline's box.
  Draw2D::Text(countdown, {0, screen.y * 0.64f - 110 * s, screen.x, 44 * s}, st, order);
  const float barH = 8 * s;
  Fill({0, 0, screen.x, barH}, Color(0, 0, 0, 0.6f), order);
  Fill({0, 0, screen.x * progress, barH}, Color(0.98f, 0.78f, 0.32f), order);
  // Drawn as active from the first frame, unlike the interstitial's control.
  CloseControl(CloseRect(screen), c.rewarded.closeText, true, s, order);
}

void HouseAds::Banner(const AdConfig& c, const Rect2& r, int placement, bool box, int order) {
  // Placements cycle through the lines: with three lines, placement 7 shows the one at index 1. An
  // empty list gives an empty line and avoids a modulo by zero.
  const std::string line =
      c.bannerLines.empty()
          ? std::string()
          : c.bannerLines[static_cast<std::size_t>(placement) % c.bannerLines.size()];
  const Color gold(0.86f, 0.72f, 0.36f);
  if (box) {
    // The box layout is designed for a height of 250 and scales with it.
    const float s = r.h / 250.0f;
    ShapeTextures::RoundedBox(r, 12 * s, Color(0.08f, 0.11f, 0.07f, 0.97f), order);
    const float pad = 8 * s;
    const Rect2 pic{r.x + pad, r.y + r.h * 0.36f, r.w - 2 * pad, r.h * 0.64f - pad};
    // Picture paints past its rectangle, so it is clipped here; the pop must follow, or the texts
    // below would be clipped as well.
    Draw2D::PushClip(pic);
    Picture(pic, 0, 0.3f, order);
    Draw2D::PopClip();
    Draw2D::Text(c.bannerHeadline, {r.x, r.y + r.h * 0.19f, r.w, r.h * 0.16f},
                 Style(30 * s, Color(1, 0.95f, 0.82f), TextAlign::Center, true), order);
    TextStyle st = Style(17 * s, Color(1, 1, 1, 0.85f), TextAlign::Center);
    st.wrap = true;
    Draw2D::Text(line, {r.x + pad, r.y + pad, r.w - 2 * pad, r.h * 0.18f}, st, order);
    return;
  }
  const float h = r.h;
  Fill(r, Color(0.08f, 0.12f, 0.07f, 0.96f), order);
  // Any banner raised off the bottom edge gets its gold line along its lower side; one at the
  // bottom gets it along its upper side.
  const bool atTop = r.y > 0;
  Fill({r.x, atTop ? r.y : r.y + h - std::max(1.0f, h * 0.04f), r.w, std::max(1.0f, h * 0.04f)},
       gold, order);
  // The icon: a tuft of gold grass on a dark tile.
  const float icon = h * 0.72f;
  const Rect2 tile{r.x + h * 0.18f, r.y + (h - icon) * 0.5f, icon, icon};
  ShapeTextures::RoundedBox(tile, icon * 0.22f, Color(0.20f, 0.27f, 0.13f), order);
  // The angle also sets the position: -16, 0 and 16 place the blades at 0.3, 0.5 and 0.7 of the
  // tile's width.
  for (float a : {-16.0f, 0.0f, 16.0f})
    Bar({tile.x + icon * (0.5f + a / 80.0f), tile.y + icon * 0.45f}, {icon * 0.08f, icon * 0.6f}, a,
        gold, order);
  const float textX = tile.x + icon + h * 0.3f;
  // Size and weight must match the headline drawn next, because the line after it is placed by
  // this width; the colour does not matter.
  const Vec2 head = Draw2D::MeasureText(c.bannerHeadline,
                                        Style(h * 0.36f, Color::White(), TextAlign::Left, true));
  Draw2D::Text(c.bannerHeadline, {textX, r.y, head.x + 2, h},
               Style(h * 0.36f, Color(1, 0.95f, 0.82f), TextAlign::Left, true), order);
  // For a strip starting at x 0 the line ends 1.2 * h before the right edge, leaving 0.25 * h free
  // before the tag.
  Draw2D::Text(line, {textX + head.x + h * 0.4f, r.y, r.w - (textX + head.x) - h * 1.6f, h},
               Style(h * 0.30f, Color(1, 1, 1, 0.85f)), order);
  const Rect2 tag{r.x + r.w - h * 0.95f, r.y + h * 0.3f, h * 0.7f, h * 0.4f};
  ShapeTextures::RoundedBox(tag, h * 0.08f, Color(0.86f, 0.72f, 0.36f, 0.9f), order);
  Draw2D::Text("Ad", tag, Style(h * 0.26f, Color(0.08f, 0.10f, 0.06f), TextAlign::Center, true),
               order);
}

}  // namespace engine
