#pragma once
#include <memory>

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

class Mesh;
class MeshRenderer;

// A still water surface at its object's height: a grid over `size` whose colour and opacity
// follow the depth of the ground below it (shallow and clear at the shore, dark and opaque in
// the middle), with a sheen of ripples drifting across it. Where the ground rises above the
// surface nothing is drawn, so one rectangle can hold a lake of any outline. One blended layer:
// the ripples are a scrolling texture on the surface itself, since a second layer over a lake
// doubles what a software rasteriser spends on it. In a file:
//   {"type": "Water", "size": [60, 30], "center": [0, 12], "cells": 48,
//    "shallowColor": [0.36, 0.46, 0.36, 0.5], "deepColor": [0.07, 0.2, 0.27, 0.9], "depthRange": 2}
// The object gets a MeshRenderer for the surface. The grid is laid on the first frame, after
// components that place the object (SnapToTerrain) have run.
class Water final : public Component {
 public:
  Vec2 size{40, 40};  // world units along X and Z
  Vec2 center{0, 0};  // of the surface, from the object along X and Z
  int cells = 32;     // per side
  Color shallowColor{0.36f, 0.46f, 0.36f, 0.5f};
  Color deepColor{0.07f, 0.20f, 0.27f, 0.9f};
  float depthRange = 2;             // depth at which the deep colour is reached
  float shoreFade = 0.25f;          // depth over which the surface fades in at the shore
  float sheenStrength = 0.3f;       // how much darker the water between the crests is (0..1)
  float sheenScale = 11;            // world units per repeat of the ripple pattern
  Vec2 sheenVelocity{0.45f, 0.2f};  // world units per second the ripples drift

  void Awake() override;
  void Update() override;

  // How deep the water is at a world x, z (negative on dry ground).
  float DepthAt(float worldX, float worldZ) const;
  // The surface's mesh, once laid (tests).
  const Mesh* surfaceMesh() const { return surface_.get(); }

 private:
  void Build();
  std::shared_ptr<Mesh> surface_;
  MeshRenderer* renderer_ = nullptr;
  bool built_ = false;
};

}  // namespace engine
