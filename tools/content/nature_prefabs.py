#!/usr/bin/env python3
"""The grass tufts and the plant and farm kinds the mission places need beyond the meadow's oak,
pine and rock: grass tuft, acacia, termite mound, dry grass, reeds, bush, fir, autumn birch, dead
tree, fence section, hay bale, log, fields. Each is a small tree of the renderer's built-in
shapes, written to assets/prefabs/Nature/<Name>.json (committed; the build does not run this
script; the test content_in_sync checks the committed files against it).

    python3 tools/content/nature_prefabs.py
"""
import json

from out import write


def part(name, mesh, color, pos, scale, rot=None, thin=None):
    t = {"position": list(pos), "scale": list(scale)}
    if rot:
        t["rotation"] = list(rot)
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": color}
    if thin:
        renderer["thinBelowPixels"] = thin
    return {"name": name, "transform": t, "components": [renderer]}


# Grass is strewn by the hundred: under this many pixels on screen only a share of the tufts is
# drawn, wider (MeshRenderer's thinBelowPixels).
GRASS_THIN_PIXELS = 16
# Each of a tuft's three blades leans its own way.
BLADE_LEAN = [(0, 0, 8), (10, 0, -14), (-12, 0, 16)]


def blade(i, color, pos, scale):
    return part(f"Blade{i + 1}", "cone", color, pos, scale, BLADE_LEAN[i], thin=GRASS_THIN_PIXELS)


def blades(colors, height=0.6, spread=0.15):
    """A tuft of three leaning cones, thinned with distance."""
    offs = [(0, 0), (spread, spread * 0.7), (-spread * 0.8, -spread * 0.55)]
    sizes = [1.0, 0.85, 0.75]
    return [blade(i, colors[i], (offs[i][0], height * 0.5 * sizes[i], offs[i][1]),
                  (0.22 * sizes[i], height * sizes[i], 0.22 * sizes[i])) for i in range(3)]


PREFABS = {
    # The meadow's green grass, strewn in every green place.
    "GrassTuft": [
        blade(0, "#6f8f34", (0, 0.3, 0), (0.25, 0.6, 0.25)),
        blade(1, "#88a040", (0.15, 0.25, 0.1), (0.2, 0.5, 0.2)),
        blade(2, "#5e7d2c", (-0.12, 0.22, -0.08), (0.2, 0.45, 0.2)),
    ],
    # Flat-topped savanna tree: a leaning trunk, two limbs and a wide thin crown.
    "Acacia": [
        part("Trunk", "cylinder", "#6b5238", (0, 1.4, 0), (0.26, 1.4, 0.26), (0, 0, 6)),
        part("LimbL", "cylinder", "#6b5238", (-0.7, 3.1, 0), (0.14, 0.8, 0.14), (0, 0, 38)),
        part("LimbR", "cylinder", "#6b5238", (0.7, 3.2, 0.1), (0.14, 0.8, 0.14), (0, 0, -36)),
        part("Crown", "sphere", "#6f7d36", (0, 4.1, 0), (6.4, 0.9, 5.6)),
        part("CrownTop", "sphere", "#7d8a3e", (0.6, 4.5, -0.3), (3.8, 0.6, 3.4)),
    ],
    # A red-ochre termite mound with two side chimneys.
    "TermiteMound": [
        part("Base", "sphere", "#8e6446", (0, 0.35, 0), (2.4, 1.1, 2.2)),
        part("Mound", "cone", "#96684a", (0, 1.5, 0), (1.5, 2.8, 1.4)),
        part("ChimneyL", "cone", "#8a5e40", (-0.55, 0.95, 0.25), (0.8, 1.5, 0.8)),
        part("ChimneyR", "cone", "#9d7050", (0.5, 0.8, -0.3), (0.7, 1.2, 0.7)),
    ],
    # Yellow grass of the dry season.
    "DryGrass": blades(["#c9b35a", "#d8c46e", "#b39a48"], height=0.75),
    # Reeds by the water: thin stems with brown heads.
    "Reeds": [
        *[part(f"Stem{i}", "cylinder", c, (x, 0.9 * h, z), (0.05, 0.9 * h, 0.05), (rx, 0, rz))
          for i, (x, z, h, rx, rz, c) in enumerate([(0, 0, 1.0, 0, 4, "#6f8a3c"), (0.25, 0.1, 0.85, 6, -8, "#7d9444"),
                                                     (-0.2, 0.15, 0.9, -5, 7, "#647f36")])],
        part("Head1", "capsule", "#5a3a22", (0.03, 1.85, 0), (0.1, 0.14, 0.1)),
        part("Leaf", "cone", "#7a9a48", (0.05, 0.5, 0.05), (0.5, 1.0, 0.5)),
    ],
    # A round shrub of three lobes.
    "Bush": [
        part("Lobe1", "sphere", "#3f5e2a", (0, 0.6, 0), (1.8, 1.3, 1.6)),
        part("Lobe2", "sphere", "#4a6b30", (0.7, 0.45, 0.3), (1.2, 0.9, 1.1)),
        part("Lobe3", "sphere", "#365326", (-0.6, 0.4, -0.2), (1.1, 0.8, 1.0)),
    ],
    # A tall dark fir of the deep forest.
    "FirTree": [
        part("Trunk", "cylinder", "#4a3526", (0, 1.6, 0), (0.3, 1.6, 0.3)),
        part("Lower", "cone", "#22402a", (0, 3.0, 0), (3.0, 3.2, 3.0)),
        part("Middle", "cone", "#264830", (0, 4.8, 0), (2.3, 2.8, 2.3)),
        part("Upper", "cone", "#2b5134", (0, 6.4, 0), (1.6, 2.4, 1.6)),
        part("Top", "cone", "#305a39", (0, 7.7, 0), (0.9, 1.6, 0.9)),
    ],
    # A birch turned for the late season.
    "AutumnBirch": [
        part("Trunk", "cylinder", "#d9d4c6", (0, 1.8, 0), (0.22, 1.8, 0.22)),
        part("Crown", "sphere", "#c8772a", (0, 4.1, 0), (2.6, 3.0, 2.6)),
        part("CrownSide", "sphere", "#d99a34", (0.8, 3.6, 0.3), (1.7, 2.0, 1.7)),
        part("CrownTop", "sphere", "#b8552a", (-0.4, 5.0, -0.2), (1.5, 1.6, 1.5)),
    ],
    # A bare grey tree.
    "DeadTree": [
        part("Trunk", "cylinder", "#6e655b", (0, 2.0, 0), (0.28, 2.0, 0.28)),
        part("LimbL", "cylinder", "#6e655b", (-0.6, 3.4, 0), (0.11, 1.0, 0.11), (0, 0, 40)),
        part("LimbR", "cylinder", "#6e655b", (0.55, 3.0, 0.1), (0.1, 0.9, 0.1), (10, 0, -45)),
        part("Twig", "cylinder", "#6e655b", (0.2, 4.3, -0.2), (0.07, 0.6, 0.07), (-20, 0, -15)),
    ],
    # One span of a post-and-rail fence, 4.4 m along local x, as the hurdle's rails.
    "FenceSection": [
        part("PostL", "cylinder", "#4d3820", (-2.2, 0.6, 0), (0.14, 0.6, 0.14)),
        part("PostR", "cylinder", "#4d3820", (2.2, 0.6, 0), (0.14, 0.6, 0.14)),
        part("RailTop", "cylinder", "#7a5a36", (0, 0.95, 0), (0.1, 2.3, 0.1), (0, 0, 90)),
        part("RailLow", "cylinder", "#7a5a36", (0, 0.5, 0), (0.09, 2.3, 0.09), (0, 0, 92)),
    ],
    # A round bale lying in the stubble.
    "HayBale": [
        part("Bale", "cylinder", "#d6b85a", (0, 0.75, 0), (1.5, 0.6, 1.5), (0, 0, 90)),
        part("FaceL", "cylinder", "#c4a24a", (-0.61, 0.75, 0), (1.35, 0.02, 1.35), (0, 0, 90)),
    ],
    # A fallen trunk.
    "Log": [
        part("Trunk", "cylinder", "#5b4430", (0, 0.3, 0), (0.55, 2.2, 0.55), (0, 0, 90)),
        part("Stub", "cylinder", "#5b4430", (0.6, 0.55, 0.1), (0.18, 0.35, 0.18), (0, 0, -30)),
    ],
}


def field(soil, rows, row_color):
    """A rectangle of farmland, 1 x 1 before its scene scales it to the field's size: the soil
    and, when `rows`, crop rows or furrows running along its length."""
    parts = [part("Soil", "cube", soil, (0, 0.06, 0), (1, 0.12, 1))]
    for i in range(rows):
        x = -0.5 + (i + 0.5) / rows
        parts.append(part(f"Row{i}", "cube", row_color, (x, 0.14, 0), (0.35 / rows, 0.1, 0.98)))
    return parts


PREFABS.update({
    "FieldPloughed": field("#6b5234", 10, "#54402a"),
    "FieldCrop": field("#5b6e2c", 12, "#7d9a3a"),
    "FieldStubble": field("#b3a25a", 8, "#9c8a4a"),
})


def main():
    for name, children in PREFABS.items():
        # A plant stands on the ground wherever a scene puts it.
        doc = {"objects": [{"name": name, "components": [{"type": "SnapToTerrain", "offset": 0}], "children": children}]}
        write(f"assets/prefabs/Nature/{name}.json", json.dumps(doc, indent=1) + "\n")
    print("wrote", len(PREFABS), "nature prefabs")


if __name__ == "__main__":
    main()
