"""What the prefab scripts share: scene objects, meshes, hit colliders, clips with events, and a
JSON writer that keeps number lists on one line."""
import json


def r(v, n=3):
    return [round(x, n) for x in v]


def obj(name, pos=(0, 0, 0), rot=None, scale=None, comps=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if any(pos):
        t["position"] = r(pos)
    if rot and any(rot):
        t["rotation"] = r(rot, 2)
    if scale:
        t["scale"] = r(scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(kind, color, texture=None, tiling=None):
    c = {"type": "MeshRenderer", "mesh": kind, "color": color}
    if texture:
        c["texture"] = texture
    if tiling:
        c["tiling"] = tiling
    return c


def part(name, kind, pos, scale, color, rot=None, texture=None, tiling=None, children=None):
    return obj(name, pos, rot, scale, [mesh(kind, color, texture, tiling)], children)


def collider(name, kind, pos=(0, 0, 0), **fields):
    c = {"type": kind}
    c.update(fields)
    return obj(name, pos, comps=[c], tag="DeerCollider")


# ---------------------------------------------------------------- clips


class Clip:
    def __init__(self, name, length, wrap):
        self.name, self.length, self.wrap = name, length, wrap
        self.tracks = []
        self.events = []

    def rot(self, path, keys):
        self.tracks.append({"path": path, "property": "rotation", "keys": [r([t] + list(v), 3) for t, v in keys]})

    def pos(self, path, keys):
        self.tracks.append({"path": path, "property": "position", "keys": [r([t] + list(v), 3) for t, v in keys]})

    def event(self, t, fn, arg=None):
        e = {"time": round(t, 3), "function": fn}
        if arg is not None:
            e["arg"] = arg
        self.events.append(e)

    def json(self):
        d = {"name": self.name, "length": round(self.length, 3), "wrapMode": self.wrap, "tracks": self.tracks}
        if self.events:
            d["events"] = self.events
        return d


def sampled(length, n, f):
    """Keys at n even steps over a loop (the last equals the first)."""
    return [(length * i / n, f(i / n)) for i in range(n + 1)]


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def write(path, doc):
    import re
    text = json.dumps(doc, indent=1)
    # Number lists (points, colours, keys) on one line each.
    text = re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    text = re.sub(r"\[\s*(\[[^\[\]]*\](?:,\s*\[[^\[\]]*\])*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in re.findall(r"\[[^\[\]]*\]", m.group(1))) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")
