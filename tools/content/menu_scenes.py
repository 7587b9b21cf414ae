# The loading scene and the menu scene "MainMenu": world-space sprite menus seen by an
# orthographic camera tagged "HUDCamera", over a painted savanna that drifts slowly.
#
# Units: the menus are laid out in design pixels of a 960 x 640 frame centred on the origin,
# y up; one world unit is 1000 design pixels (the camera shows 0.64 units of height). The level
# strip's scroll range and positions are world units that the game's code shares with this
# scene (missions.strip_geometry writes them for both), which is why the unit is this small.
import json, os, pathlib, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rifles import RIFLES, ZOOM, SPECS, PRICE, KILL_POWER
import missions  # the level buttons: one per mission of its table, with its reward

# Written with missions.write: CONTENT_OUT=DIR writes under DIR instead of the repository.
U = 1000.0            # design pixels per world unit
UI, BACK, MODELS, GRASS = 5, 8, 9, 10   # layers: menu controls, backdrop, the store's rifles, grass
BUTTON_SCALE = 5.0    # buttons' resting scale: the press shrinks it by 0.5
TEX = {  # texture sizes in pixels
  'Images/UI/Button': (256, 96), 'Images/UI/ButtonPressed': (256, 96), 'Images/UI/ButtonRed': (256, 96),
  'Images/UI/Panel': (256, 256), 'Images/UI/Round': (128, 128), 'Images/UI/White': (8, 8),
  'Images/Level/Open': (160, 160), 'Images/Level/Shadow': (128, 128), 'Images/Level/Locked': (160, 160), 'Images/Level/Marker': (160, 160),
  'Images/Store/star2': (128, 128), 'Images/Menu/Savanna': (1280, 720),
  'Images/Menu/Grass': (768, 165), 'Images/Splash': (1280, 720), 'Images/Icons/Coin': (128, 128),
  'Images/Icons/Lock': (128, 128), 'Images/Icons/Hand': (128, 128), 'Images/Icons/Skull': (128, 128),
  'Images/Icons/Settings': (128, 128), 'Images/Icons/Play': (128, 128), 'Images/Icons/Next': (128, 128),
  'Images/Icons/Home': (128, 128),
}
GOLD, CREAM, INK = '#ffd75e', '#f6efd8', '#2a2116'


class Node:
  """A scene object under construction; `scale` is its world scale, so children can be sized
  in design pixels whatever their parents' scales are."""
  def __init__(self, name, parent_scale=(1.0, 1.0), pos=(0, 0), z=0.0, scale=(1.0, 1.0), layer=UI, active=True, tag=None):
    self.o = {"name": name, "layer": layer, "components": [],
              "transform": {"position": [pos[0] / U / parent_scale[0], pos[1] / U / parent_scale[1], z], "scale": [scale[0], scale[1], 1]}}
    if not active: self.o["active"] = False
    if tag: self.o["tag"] = tag
    self.scale = (parent_scale[0] * scale[0], parent_scale[1] * scale[1])
    self.layer = layer

  def add(self, *comps):
    self.o["components"] += list(comps)
    return self

  def child(self, node):
    self.o.setdefault("children", []).append(node.o)
    return node

  # A child group placed in design pixels.
  def group(self, name, pos=(0, 0), active=True, z=0.0, tag=None, layer=None):
    return self.child(Node(name, self.scale, pos, z, layer=self.layer if layer is None else layer, active=active, tag=tag))

  # A picture `size` design pixels wide and high, centred at `pos`.
  def sprite(self, name, tex, size, pos=(0, 0), color='#ffffff', order=0, z=0.0, active=True, layer=None):
    tw, th = TEX[tex]
    sx, sy = size[0] / U / (tw / 100.0) / self.scale[0], size[1] / U / (th / 100.0) / self.scale[1]
    n = self.child(Node(name, self.scale, pos, z, (sx, sy), self.layer if layer is None else layer, active))
    n.add({"type": "SpriteRenderer", "sprite": tex, "color": color, "sortOrder": order})
    return n

  # Outlines only on large type: each one draws the glyphs eight more times, which the software
  # rasteriser pays for in every frame.
  def text(self, name, t, size, pos=(0, 0), color=CREAM, order=0, anchor="MiddleCenter", align="center", bold=True, outline=None, active=True):
    if outline is None: outline = size >= 44
    n = self.child(Node(name, self.scale, pos, -0.001, layer=self.layer, active=active))
    n.add({"type": "TextMesh", "text": t, "characterSize": size / U / self.scale[1], "color": color, "anchor": anchor,
           "alignment": align, "bold": bold, "outline": outline, "outlineColor": [0, 0, 0, 0.55], "sortOrder": order})
    return n

  # A push button: the sprite at BUTTON_SCALE with its collider, a label, the click's bindings.
  def button(self, name, label, clicks, size, pos, tex='Images/UI/Button', pressed=None, order=10, label_size=None,
             tag="Button", icon=None, multires=False, active=True, color='#ffffff', tagging=0, label_color=CREAM, label_x=0):
    tw, th = TEX[tex]
    ppu = tw * U * BUTTON_SCALE / size[0] / self.scale[0]
    sy = size[1] * ppu / (U * th) / self.scale[1]
    n = self.child(Node(name, self.scale, pos, 0.0, (BUTTON_SCALE, sy), self.layer, active, tag))
    sprite = {"texture": tex, "pixelsPerUnit": ppu}
    comp = {"type": "DialogButton", "texture1": sprite, "TouchDown_Click_Event": clicks, "Tagging": tagging,
            "MultiresScale": False, "MultiresPosition": multires}
    if pressed:
      comp.update({"hasTexture": True, "texture2": {"texture": pressed, "pixelsPerUnit": ppu}})
    n.add({"type": "SpriteRenderer", "sprite": sprite, "color": color, "sortOrder": order},
          {"type": "BoxCollider", "size": [tw / ppu, th / ppu, 0.002]}, comp)
    if label:
      n.text("Label", label, label_size or size[1] * 0.42, (size[1] * 0.3 if icon else label_x, 2), color=label_color, order=order + 1)
    if icon:
      x = -size[0] / 2 + size[1] * 0.55 if label else 0
      n.sprite("Icon", icon, (size[1] * 0.62, size[1] * 0.62), (x, 0), order=order + 1)
    return n

  # Stops presses reaching what is behind a dialog, and darkens it.
  def blocker(self, order, alpha=0.68):
    n = self.sprite("Dim", 'Images/UI/White', (1400, 800), color=[0.03, 0.04, 0.02, alpha], order=order, z=0.01)
    n.add({"type": "BoxCollider", "size": [0.08, 0.08, 0.002]})
    return n

  # A rounded card.
  def panel(self, name, size, pos=(0, 0), order=0, color='#ffffffff', z=0.005):
    return self.sprite(name, 'Images/UI/Panel', size, pos, color=color, order=order, z=z)

  def drift(self, to, seconds, ease="easeInOutSine"):
    return self.add({"type": "TweenPlayer", "kind": "move", "args": {"position": list(to), "time": seconds, "easetype": ease,
                                                                     "looptype": "pingPong", "islocal": True}})


def call(target, op, arg=None):
  b = {"target": target, "operation": op}
  if arg is not None: b["arg"] = arg
  return b


def camera(name, tag, depth, mask, clear, ortho=True, pos=(0, 0, -10), rot=(0, 0, 0), fov=30, fit=None):
  c = {"type": "Camera", "depth": depth, "cullingMask": mask, "clearFlags": clear, "nearClipPlane": 0.1, "farClipPlane": 50,
       "backgroundColor": [0.05, 0.06, 0.04, 1]}
  if ortho: c.update({"orthographic": True, "orthographicSize": 0.32})
  else: c.update({"fieldOfView": fov})
  o = {"name": name, "transform": {"position": list(pos), "rotation": list(rot)}, "components": [c]}
  if fit: o["components"].append(fit)
  if tag: o["tag"] = tag
  return o


# Every screen from 4:3 to 21:9 shows the whole 960 x 640 frame the menus are laid out in (more
# around it on other shapes), and the picture behind them fills the screen; both follow a resize.
MENU_FIT = {"type": "CameraFit", "frame": [0.96, 0.64], "contain": True}
# The savanna's quad less its drift, at the menu's own height where the screen is narrow enough.
BACKDROP_FIT = {"type": "CameraFit", "frame": [1.276, 0.64], "contain": False}


def anchor(node, side):
  """Keeps a control at its distance from the left (-1) or right (1) edge on wide screens."""
  return node.add({"type": "EdgeAnchor", "side": side, "frameHalfWidth": 0.48})


def write(name, objects):
  # One object per line: the menu scene is large, and the installed game keeps to its budget.
  lines = ",\n".join(json.dumps(o, separators=(",", ":")) for o in objects)
  missions.write(f"assets/scenes/{name}.json", '{"objects": [\n' + lines + "\n]}\n")


# ------------------------------------------------------------------ the savanna behind the menus
def backdrop():
  root = Node("Backdrop", layer=BACK)
  # Slightly larger than the widest screen so the drift never shows an edge; an opaque quad,
  # as nothing shows through it (cheaper to fill than a blended sprite).
  savanna = root.child(Node("Savanna", root.scale, (0, 0), 0.3, (1.3, 0.731), BACK))
  savanna.add({"type": "MeshRenderer", "mesh": "quad", "texture": "Images/Menu/Savanna", "lit": False}).drift((0.012, 0.002, 0.3), 26)
  # The grass drifts faster than the savanna: seen by a camera of its own, so that the savanna
  # is drawn again only when it moved itself (a camera at rest is put on the screen as it was).
  root.sprite("Grass", 'Images/Menu/Grass', (1500, 322), (0, -250), order=-80, z=0.2, layer=GRASS).drift((0.014, -0.252, 0.2), 5.5)
  return root


# ------------------------------------------------------------------ the loading scene
def loading_scene():
  # The picture has a camera of its own that fills any screen with it; the controls keep the
  # main camera, as the tap control's touch rectangle is laid out for it.
  backdrop = camera("BackdropCamera", None, 0, [BACK], "solidColor", fit={"type": "CameraFit", "frame": [1.3, 0.64], "contain": False})
  cam = camera("MainCamera", "MainCamera", 1, [UI], "depthOnly")
  root = Node("Loading")
  root.add({"type": "LoadingScript"})
  root.sprite("Picture", 'Images/Splash', (1300, 731), order=-100, z=0.3, layer=BACK)
  root.text("Title", "TALLGRASS", 118, (0, 170), color=GOLD, order=5)
  root.text("Tagline", "Twenty-five hunts wait in the long grass", 30, (0, 98), color=CREAM, order=5, bold=False)
  # The tap control: a sprite button whose touch rectangle is its picture in design pixels of
  # an 800 x 480 screen. Authored 0.9 as wide as high so the widening it gets on a 16:9 screen
  # keeps picture and rectangle together.
  # The camera shows 0.64 units of height; the rectangle is 256 x 96 design pixels of an
  # 800 x 480 screen (0.32 x 0.2 of it), the picture 2.56 x 0.96 units at 100 pixels per unit.
  tap = Node("TapToPlay", root.scale, (0, -170), 0.0, (0.32 * 0.64 / (2.56 * 2 / 3), 0.2 * 0.64 / 0.96), UI)
  tap.add({"type": "SpriteRenderer", "sprite": "Images/UI/Button", "sortOrder": 10},
          {"type": "SpriteButton", "texture1": "Images/UI/Button", "texture2": "Images/UI/ButtonPressed", "hasTexture": True,
           "TouchDown_Click_Event": [call("Loading", "LoadingScript.Tap2play")]})
  # The label beats gently, asking for the tap.
  tap.text("Label", "TAP TO PLAY", 40, (0, 2), color=CREAM, order=11).add(
      {"type": "TweenPlayer", "kind": "punchScale", "args": {"amount": [0.12, 0.12, 0], "time": 1.4, "delay": 0.5, "looptype": "loop"}})
  root.child(tap)
  root.text("Hint", "Drag to look  \u00b7  zoom with the slider  \u00b7  fire when the crosshair turns red", 20, (0, -280),
            color='#e8dcc0', order=5, bold=False)
  write("Loading", [backdrop, cam, root.o])


# ------------------------------------------------------------------ the menu scene
M = "Menu"
def P(*parts): return "/".join((M,) + parts)
MAIN, LEVELS, STORE = P("MainMenu"), P("LevelSelection"), P("WeaponSelection")


def counters(parent, name, pos):
  """The cash and rank pills of a panel's top bar."""
  g = anchor(parent.group(name, pos), 1)
  g.panel("CashPill", (200, 56), (-110, 0), order=2, color='#1c1a14d8')
  g.sprite("CoinIcon", 'Images/Icons/Coin', (42, 42), (-180, 0), order=3)
  g.text("Cash", "0", 30, (-95, 0), color=GOLD, order=3)
  g.panel("RankPill", (200, 56), (110, 0), order=2, color='#1c1a14d8')
  g.sprite("RankIcon", 'Images/Store/star2', (46, 46), (40, 0), order=3)
  g.text("Rank", "1", 30, (125, 0), color=CREAM, order=3)
  g.text("RankLabel", "RANK", 16, (190, -1), color='#cfc3a0', order=3, outline=False, anchor="MiddleRight", align="right")
  return g


def dialog(parent, name, title, body, size=(560, 300), order=40, active=False, tag=None, z=-0.02):
  d = parent.group(name, active=active, z=z, tag=tag)
  d.blocker(order)
  # The card is a little see-through; a solid card of the same shape under it keeps whatever
  # lies beneath (another dialog) from showing through.
  d.panel("Backing", (size[0] - 16, size[1] - 16), (0, 0), order=order + 1, color='#141410ff', z=0.001)
  d.panel("Panel", size, (0, 0), order=order + 2, z=0.0)
  d.text("Title", title, 44, (0, size[1] / 2 - 58), color=GOLD, order=order + 3)
  d.text("Body", body, 26, (0, size[1] / 2 - 128), color=CREAM, order=order + 3, outline=False, bold=False)
  return d


def main_panel(menu):
  panel = menu.group("MainMenu", active=False)
  content = panel.group("Content")
  content.text("Title", "TALLGRASS", 100, (0, 200), color=GOLD, order=5)
  content.text("Tagline", "hunting season on the savanna", 26, (0, 144), color=CREAM, order=5, bold=False, outline=True)
  hud = panel.group("ScoreHUD")
  counters(hud, "Counters", (270, 278))
  buttons = panel.group("Buttons")
  buttons.text("GroundsLabel", "HUNTING GROUND", 22, (0, 100), color='#f0e2b6', order=5, outline=True)
  slots = [("Savanna", 1, True), ("River Delta", 2, False), ("Highlands", 3, False)]
  for i, (ground, tag, open_) in enumerate(slots):
    b = buttons.button(f"MissionSlot{tag}", ground, [call(M, "MainMenuScript.missionSelectionButton_OnClickListener")],
                       (210, 74), (-230 + i * 230, 56), tex='Images/UI/Button' if open_ else 'Images/UI/ButtonRed',
                       pressed='Images/UI/ButtonPressed' if open_ else None, tagging=tag, label_size=26,
                       color='#ffffff' if open_ else '#9a9a9a', label_x=0 if open_ else -14)
    if not open_: b.sprite("Lock", 'Images/Icons/Lock', (34, 34), (86, 0), order=12)
  buttons.button("PlayButton", "PLAY", [call(M, "MainMenuScript.playButton_OnClickListener")], (340, 104), (0, -62),
                 pressed='Images/UI/ButtonPressed', label_size=50, icon='Images/Icons/Play')
  row = [("StoreButton", "STORE", "storeButton_OnClickListener"), ("SettingsButton", "SETTINGS", "SettingsButton_OnClickListener"),
         ("MoreButton", "ABOUT", "aboutUsButton_OnClickListener")]
  for i, (name, label, op) in enumerate(row):
    buttons.button(name, label, [call(M, "MainMenuScript." + op)], (210, 72), (-230 + i * 230, -186),
                   pressed='Images/UI/ButtonPressed', label_size=28)
  exit_b = buttons.button("ExitButton", "EXIT", [call(M, "MainMenuScript.EnableButtons", False), call(P("ExitDialog"), "ObjectSwitch.Show")],
                 (150, 56), (390, -282), tex='Images/UI/ButtonRed', label_size=24)
  anchor(exit_b, 1)
  return panel


def level_panel(menu):
  panel = menu.group("LevelSelection", active=False)
  # child 0: the top bar
  header = panel.group("Header")
  header.text("Title", "SELECT MISSION", 56, (0, 266), color=GOLD, order=5)
  counters(header, "Counters", (250, 200))
  # child 1 / child 0 / child 0: the strip of level buttons, one per mission of the table. The
  # strip's parent maps the code's strip positions (its first ... last) onto the scroller's world
  # range (max_x ... min_x).
  g = missions.strip_geometry(len(missions.TABLE))
  lo, hi, x_lo, x_hi, k = g["last"], g["first"], g["min_x"], g["max_x"], g["scale"]
  area = Node("ScrollArea", panel.scale, (0, 0), 0.0, (k, k), UI)
  area.o["transform"]["position"] = [x_hi - k * hi, 0.03, 0]
  panel.child(area)
  strip = Node("Strip", area.scale, (0, 0), 0.0, (1 / k, 1 / k), UI)
  strip.o["transform"]["position"] = [hi, 0, 0]
  strip.add({"type": "Scroller", "cam": "HUDCamera"})
  area.child(strip)
  levels = strip.group("Levels")
  # Evenly spaced: mission 3 in the middle at the first position, each five further on in the
  # middle at the next, the last five in view at the last.
  xs = [-x_hi + (i - 2) * g["scene_step"] for i in range(len(missions.TABLE))]
  for i, (x, mission) in enumerate(zip(xs, missions.TABLE)):
    n = i + 1
    b = Node(f"Level{n}", levels.scale, (0, 0), 0.0, (BUTTON_SCALE, BUTTON_SCALE), UI, tag="Button")
    b.o["transform"]["position"] = [x, 0, 0]
    ppu = 128 * U * BUTTON_SCALE / 280.0   # the base picture (and the star that replaces it) 280 px
    b.add({"type": "SpriteRenderer", "sprite": {"texture": "Images/Level/Shadow", "pixelsPerUnit": ppu}, "sortOrder": 8},
          {"type": "BoxCollider", "size": [150 / U / BUTTON_SCALE, 150 / U / BUTTON_SCALE, 0.002]},
          {"type": "DialogButton", "TouchDown_Click_Event": [call(LEVELS, "LevelSelection.onLevelClickedEventListener")],
           "MultiresScale": False, "MultiresPosition": False})
    b.sprite("Marker", 'Images/Level/Marker', (176, 176), order=9, active=False)
    opened = b.sprite("Open", 'Images/Level/Open', (150, 150), order=10)
    opened.text("Number", str(n), 64, (0, 4), color='#fffbe8', order=11)
    opened.text("Reward", str(mission.reward), 20, (0, -50), color=GOLD, order=11)
    locked = b.sprite("Lock", 'Images/Level/Locked', (150, 150), order=10, active=False)
    locked.text("Number", str(n), 26, (0, -52), color='#e6e6e6', order=11)
    levels.child(b)
  # The strip's own collider, a band behind the buttons that takes drags around them.
  strip.add({"type": "BoxCollider", "center": [-(x_lo + x_hi) / 2, 0, 0.01], "size": [(x_hi - x_lo) + 1.0, 0.3, 0.002]})
  panel.sprite("StripShade", 'Images/UI/White', (1400, 300), (0, 30), color=[0.05, 0.06, 0.03, 0.45], order=1, z=0.02)
  # the mission card
  panel.panel("Card", (640, 150), (-100, -200), order=2, color='#1c1a14e0')
  panel.text("ObjectiveLabel", "OBJECTIVE", 20, (-390, -150), color='#d9b866', order=4, outline=False, anchor="MiddleLeft", align="left")
  panel.text("Objective", "", 28, (-390, -196), color=CREAM, order=4, outline=False, anchor="MiddleLeft", align="left")
  panel.text("RewardLabel", "REWARD", 20, (-390, -248), color='#d9b866', order=4, outline=False, anchor="MiddleLeft", align="left")
  panel.sprite("RewardCoin", 'Images/Icons/Coin', (34, 34), (-276, -248), order=4)
  panel.text("Reward", "", 30, (-252, -249), color=GOLD, order=4, outline=False, anchor="MiddleLeft", align="left")
  panel.button("PlayButton", "PLAY", [call(LEVELS, "LevelSelection.playButton_OnClickListener")], (250, 96), (330, -200),
               pressed='Images/UI/ButtonPressed', label_size=44, icon='Images/Icons/Play')
  anchor(panel.button("BackButton", "BACK", [call(LEVELS, "LevelSelection.BackButton_OnClickListener")], (150, 60), (-390, 266),
                      tex='Images/UI/ButtonRed', label_size=26), -1)
  locked = dialog(panel, "LockedDialog", "MISSION LOCKED", "Win the missions before it to open this one.")
  locked.button("OkButton", "OK", [call(LEVELS, "LevelSelection.OkButton_OnClick")], (180, 70), (0, -88), order=45,
                pressed='Images/UI/ButtonPressed', multires=False)
  rate = dialog(panel, "RateDialog", "ENJOYING TALLGRASS?", "A rating helps other hunters find the game.", size=(620, 320))
  for i, (name, label, op, tex) in enumerate([("YesButton", "RATE", "yesButton", 'Images/UI/Button'),
                                                ("NoButton", "LATER", "noButton", 'Images/UI/Button'),
                                                ("NeverButton", "NEVER", "neverButton", 'Images/UI/ButtonRed')]):
    rate.button(name, label, [call(LEVELS, f"LevelSelection.{op}_OnClickListener")], (170, 66), (-190 + i * 190, -92), tex=tex,
                order=45, multires=False, label_size=28)
  panel.add({"type": "LevelSelection", "sceneSwitcher": P("SceneSwitcher"), "text_msg": LEVELS + "/Objective",
             "text_Reward": LEVELS + "/Reward", "text_total_cash": LEVELS + "/Header/Counters/Cash",
             "text_total_rank": LEVELS + "/Header/Counters/Rank", "notEnoughCoinsDialog": LEVELS + "/LockedDialog",
             "rateDialog": LEVELS + "/RateDialog", "objectToBeScrolled": LEVELS + "/ScrollArea/Strip",
             "levels": LEVELS + "/ScrollArea/Strip/Levels", "audio_button": P("ButtonSound")})
  return panel


def rifle_model(name):
  """A display rifle built from primitives, each with its own silhouette: the hunting rifle in
  walnut, the long Dragonov with its skeleton stock, the olive Hawk with a thumbhole stock, the
  black MK11 on a bipod, the compact grey Mini with its suppressor."""
  s = SPECS[name]
  L = s['length']
  def part(n, kind, color, pos, scale, rot=(0, 0, 0)):
    return {"name": n, "layer": MODELS, "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
            "components": [{"type": "MeshRenderer", "mesh": kind, "color": color, "lit": True}]}
  body, metal = s['body'], s['metal']
  parts = [
    part("Receiver", "cube", metal, (0, 0.02, 0.08 * L), (0.075, 0.09, 0.34 * L)),
    part("Barrel", "cylinder", metal, (0, 0.03, 0.52 * L), (0.034, 0.36 * L, 0.034), rot=(90, 0, 0)),
    part("Scope", "cylinder", "#15171a", (0, 0.12, 0.08 * L), (0.062, 0.17 * L, 0.062), rot=(90, 0, 0)),
    part("ScopeFront", "cylinder", "#15171a", (0, 0.12, 0.25 * L), (0.085, 0.03, 0.085), rot=(90, 0, 0)),
    part("ScopeLens", "sphere", "#6fa8d6", (0, 0.12, 0.28 * L), (0.07, 0.07, 0.015)),
    part("Grip", "cube", body, (0, -0.08, -0.08 * L), (0.05, 0.14, 0.07), rot=(18, 0, 0)),
    part("Trigger", "cube", metal, (0, -0.055, -0.01 * L), (0.012, 0.05, 0.04)),
    # What every rifle has: the guard round the trigger, the scope's mounts and turret, the bolt.
    part("TriggerGuard", "cube", metal, (0, -0.085, -0.0 * L), (0.016, 0.012, 0.09)),
    part("MountFront", "cube", "#1b1c1e", (0, 0.08, 0.16 * L), (0.03, 0.05, 0.03)),
    part("MountRear", "cube", "#1b1c1e", (0, 0.08, -0.02 * L), (0.03, 0.05, 0.03)),
    part("Turret", "cylinder", "#2a2c30", (0, 0.165, 0.08 * L), (0.035, 0.025, 0.035)),
    part("TurretSide", "cylinder", "#2a2c30", (0.045, 0.12, 0.08 * L), (0.03, 0.02, 0.03), rot=(0, 0, 90)),
    part("Bolt", "cylinder", "#8d9096", (0.06, 0.03, -0.06 * L), (0.012, 0.05, 0.012), rot=(0, 0, 70)),
    part("BoltKnob", "sphere", "#8d9096", (0.105, 0.012, -0.06 * L), (0.03, 0.03, 0.03)),
  ]
  if name == 'Rifle':      # walnut sporter: full wooden stock and fore-end
    parts += [part("Stock", "cube", body, (0, -0.03, -0.27 * L), (0.07, 0.13, 0.36 * L), rot=(-6, 0, 0)),
              part("Forend", "cube", body, (0, -0.02, 0.3 * L), (0.065, 0.065, 0.3 * L))]
  elif name == 'Dragonov': # long barrel, skeleton stock, curved magazine, flash hider
    parts += [part("StockTop", "cube", body, (0, 0.01, -0.3 * L), (0.05, 0.04, 0.34 * L)),
              part("StockBottom", "cube", body, (0, -0.09, -0.34 * L), (0.05, 0.04, 0.26 * L), rot=(-14, 0, 0)),
              part("Butt", "cube", body, (0, -0.04, -0.48 * L), (0.06, 0.16, 0.04)),
              part("Handguard", "cube", body, (0, 0.01, 0.3 * L), (0.07, 0.07, 0.24 * L)),
              part("Magazine", "cube", metal, (0, -0.12, 0.1 * L), (0.045, 0.16, 0.08), rot=(-16, 0, 0)),
              part("FlashHider", "cylinder", "#101113", (0, 0.03, 0.9 * L), (0.05, 0.05, 0.05), rot=(90, 0, 0))]
  elif name == 'Hawk':     # olive thumbhole stock, heavy fluted barrel
    parts += [part("Stock", "cube", body, (0, -0.03, -0.27 * L), (0.075, 0.15, 0.36 * L), rot=(-4, 0, 0)),
              part("Thumbhole", "cube", "#1b2017", (0.04, -0.03, -0.14 * L), (0.01, 0.05, 0.09)),
              part("Forend", "cube", body, (0, -0.01, 0.3 * L), (0.075, 0.08, 0.32 * L)),
              part("HeavyBarrel", "cylinder", "#2b3026", (0, 0.03, 0.62 * L), (0.046, 0.16 * L, 0.046), rot=(90, 0, 0)),
              part("Magazine", "cube", metal, (0, -0.1, 0.08 * L), (0.045, 0.09, 0.08))]
  elif name == 'MK11':     # black rail gun on a bipod, adjustable stock
    parts += [part("Stock", "cube", body, (0, 0.0, -0.3 * L), (0.065, 0.11, 0.3 * L)),
              part("Cheek", "cube", body, (0, 0.07, -0.3 * L), (0.06, 0.03, 0.18 * L)),
              part("Rail", "cube", "#1d1f22", (0, 0.07, 0.3 * L), (0.05, 0.02, 0.4 * L)),
              part("Handguard", "cube", "#25282c", (0, 0.02, 0.32 * L), (0.08, 0.08, 0.32 * L)),
              part("Magazine", "cube", metal, (0, -0.12, 0.1 * L), (0.05, 0.14, 0.09)),
              part("BipodLeft", "cylinder", "#1a1b1d", (0.05, -0.12, 0.48 * L), (0.014, 0.11, 0.014), rot=(-20, 0, 20)),
              part("BipodRight", "cylinder", "#1a1b1d", (-0.05, -0.12, 0.48 * L), (0.014, 0.11, 0.014), rot=(-20, 0, -20))]
  else:                    # compact grey carbine with a long suppressor and a tan stock
    parts += [part("Stock", "cube", "#a08a60", (0, -0.02, -0.28 * L), (0.065, 0.12, 0.28 * L), rot=(-5, 0, 0)),
              part("Forend", "cube", "#a08a60", (0, 0.0, 0.26 * L), (0.07, 0.07, 0.22 * L)),
              part("Suppressor", "cylinder", "#3a3d41", (0, 0.03, 0.78 * L), (0.06, 0.16 * L, 0.06), rot=(90, 0, 0)),
              part("Magazine", "cube", metal, (0, -0.1, 0.08 * L), (0.05, 0.1, 0.1))]
  # Shown side-on, barrel to the right, turning on the stand about the middle of its length, and
  # no longer than the gap between the store's arrows lets it turn without crossing them.
  back, front = rifle_extent(parts)
  scale = round(min(DISPLAY_SCALE, DISPLAY_RADIUS / ((front - back) / 2)), 3)
  return {"name": name, "layer": MODELS, "active": False, "transform": {"position": [0, 0.34, 0], "scale": [scale] * 3},
          "components": [{"type": "WeaponRotation"}],
          "children": [{"name": "Model", "layer": MODELS,
                        "transform": {"position": [round(-(front + back) / 2, 4), 0, 0], "rotation": [0, 90, 0]}, "children": parts}]}


# The display rifle's size on the stand, and the farthest any of its parts may reach from the
# turning axis: seen through the store camera, a point 0.6 from the axis stays between the
# arrows (about 575 to 1020 of 1280 pixels) all the way round.
DISPLAY_SCALE, DISPLAY_RADIUS = 0.85, 0.6


def rifle_extent(parts):
  """How far the parts reach along the barrel (the model's z): (rearmost, foremost)."""
  lo, hi = 0.0, 0.0
  for p in parts:
    t = p["transform"]
    z, (sx, sy, sz) = t["position"][2], t["scale"]
    mesh = p["components"][0]["mesh"]
    # A cylinder is 2 long on its axis and 1 across; turned 90 about x it lies along the barrel.
    half = sy if mesh == "cylinder" and t["rotation"][0] == 90 else sz / 2
    lo, hi = min(lo, z - half), max(hi, z + half)
  return lo, hi


def store_panel(menu):
  panel = menu.group("WeaponSelection", active=False)
  panel.text("Title", "GUN STORE", 56, (0, 266), color=GOLD, order=5)
  counters(panel, "Counters", (250, 200))
  anchor(panel.button("BackButton", "BACK", [call(STORE, "WeaponSelectionScript.backButton_OnClickListener")], (150, 60), (-390, 266),
                      tex='Images/UI/ButtonRed', label_size=26), -1)
  # the display: the rifles turn on a stand seen by their own camera, behind the controls
  # Seen from the left of the stand, so the rifle sits right of the middle of the screen.
  panel.o.setdefault("children", []).append(camera("StoreCamera", None, 1, [MODELS], "depthOnly", ortho=False,
                                                   pos=(-0.42, 0.8, -4.6), rot=(5, 0, 0), fov=24, fit=MENU_FIT))
  display = {"name": "Display", "layer": MODELS, "children": [
    {"name": "Stand", "layer": MODELS, "children": [
      {"name": "Plinth", "layer": MODELS, "transform": {"position": [0, 0.05, 0], "scale": [0.9, 0.1, 0.9]},
       "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#6b5a45", "lit": True}]},
      {"name": "Top", "layer": MODELS, "transform": {"position": [0, 0.11, 0], "scale": [0.8, 0.02, 0.8]},
       "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#c9b48a", "lit": True}]}]},
    {"name": "Rifles", "layer": MODELS, "children": [rifle_model(r) for r in RIFLES]}]}
  panel.o.setdefault("children", []).append(display)
  D = STORE + "/Display"
  # the rifle's card: name and figures, one per rifle
  bars = panel.group("Bars")
  stats = {r: [("DAMAGE", KILL_POWER[r] / 13.0), ("ZOOM", 20.0 / ZOOM[r] / (20.0 / 6)), ("MAGAZINE", SPECS[r]['mag'] / 12.0),
               ("FIRE RATE", 0.35 / SPECS[r]['tbs'])] for r in RIFLES}
  for r in RIFLES:
    card = bars.group(r + "Bars", (-330, 50), active=False)
    card.panel("Card", (280, 250), order=2, color='#1c1a14e0')
    card.text("Name", r.upper(), 40, (0, 88), color=GOLD, order=4)
    # Written as the price beside BUY is; the store puts "OWNED" here once the rifle is.
    card.text("Price", "OWNED" if r == 'Rifle' else f"PRICE  {PRICE[r]}", 18, (0, 52), color=CREAM, order=4, outline=False)
    for i, (label, v) in enumerate(stats[r]):
      y = 10 - i * 40
      card.text(label, label, 16, (-115, y + 12), color='#cfc3a0', order=4, anchor="MiddleLeft", align="left", outline=False)
      card.sprite(label + "Track", 'Images/UI/White', (230, 10), (0, y - 6), color='#ffffff30', order=3)
      w = max(8, 230 * min(1.0, v))
      card.sprite(label + "Fill", 'Images/UI/White', (w, 10), (-115 + w / 2, y - 6), color='#8fc24a', order=4)
  tags = [call(STORE, "WeaponSelectionScript.WeaponSelectionButton_OnClick", i) for i in range(5)]
  # Clear of the bottom-left corner: a return from a mission straight into the store leaves the
  # main menu's privacy button showing there.
  tabs = panel.group("Tabs")
  for i, r in enumerate(RIFLES):
    tabs.button(r + "Tab", r, [tags[i]], (130, 48), (-154 + i * 140, -286), tex='Images/UI/Button', label_size=21, order=10,
                multires=False, tag=None)
  prev = panel.button("PreviousButton", "", [call(STORE, "WeaponSelectionScript.previousButton_OnClickListener")], (70, 70), (-120, 40),
                      tex='Images/UI/Round', icon='Images/Icons/Next', order=10, tag=None, multires=False)
  prev.o["children"][-1]["transform"]["rotation"] = [0, 0, 180]
  panel.button("NextButton", "", [call(STORE, "WeaponSelectionScript.nextButton_OnClickListener")], (70, 70), (380, 40),
               tex='Images/UI/Round', icon='Images/Icons/Next', order=10, tag=None, multires=False)
  hands = panel.group("Hands")
  hands.sprite("Hand1", 'Images/Icons/Hand', (70, 70), (305, 40), order=12, active=False).drift((0.295, 0.04, 0), 0.6)
  hands.sprite("Hand2", 'Images/Icons/Hand', (60, 60), (-150, -232), order=12, active=False).drift((-0.14, -0.232, 0), 0.6)
  panel.sprite("Locked", 'Images/Icons/Lock', (76, 76), (150, -100), order=12, active=False)
  panel.group("Buy", (150, 150), active=False).text("Ribbon", "NOT OWNED YET", 24, color='#ffb0a0', order=12, outline=True)
  panel.button("BuyButton", "BUY", [call(STORE, "WeaponSelectionScript.WeaponUnlockButton_OnClick")], (200, 72), (80, -190),
               pressed='Images/UI/ButtonPressed', icon='Images/Icons/Coin', order=10, tag=None, multires=False)
  cost = panel.group("Cost", (250, -190), active=False)
  cost.panel("Tag", (140, 56), order=9, color='#1c1a14e0')
  cost.text("Price", "0", 30, (0, 0), color=GOLD, order=11)
  equipped = panel.group("Equipped", (150, -190))
  equipped.panel("Badge", (230, 64), order=9, color='#2f4a1ee8')
  equipped.text("Label", "EQUIPPED", 30, color='#d8f5a8', order=11)
  panel.button("EquipButton", "EQUIP", [call(STORE, "WeaponSelectionScript.EquipButton_OnClick")], (230, 72), (150, -190),
               pressed='Images/UI/ButtonPressed', order=10, tag=None, multires=False, active=False)
  panel.button("VideoButton", "+200", [call(STORE, "WeaponSelectionScript.video_OnClickListener")], (200, 64), (-330, -140),
               tex='Images/UI/ButtonRed', icon='Images/Icons/Play', order=10, tag=None, label_size=28)
  panel.text("VideoLabel", "WATCH A VIDEO", 16, (-330, -94), color=CREAM, order=6)
  done = panel.button("DoneButton", "DONE", [call(STORE, "WeaponSelectionScript.playButton_OnClickListener")], (150, 60), (400, -190),
               pressed='Images/UI/ButtonPressed', order=10, tag=None, label_size=26)
  anchor(done, 1)
  select = panel.group("Select", active=False)
  select.button("SelectButton", "SELECT", [call(STORE, "WeaponSelectionScript.selectButton_OnClickListener")], (180, 60), (150, -120),
                order=10, tag=None, multires=False)
  select.group("SelectedButton", (150, -120), active=False).text("Label", "SELECTED", 26, order=11)
  cash = dialog(panel, "NotEnoughCash", "NOT ENOUGH CASH", "Win missions, or watch a video for 200 more.", size=(600, 300))
  cash.button("OkButton", "OK", [call(STORE, "WeaponSelectionScript.OkButton_OnClick")], (170, 66), (-100, -86), order=45,
              pressed='Images/UI/ButtonPressed', tag=None, multires=False)
  cash.button("VideoButton", "+200", [call(STORE, "WeaponSelectionScript.video_OnClickListener")], (170, 66), (100, -86), order=45,
              tex='Images/UI/ButtonRed', icon='Images/Icons/Play', tag=None, multires=False)
  panel.add({"type": "WeaponSelectionScript", "orvAdSdkHelper": P("RewardedVideo"),
             "weaponsArray": [f"{D}/Rifles/{r}" for r in RIFLES], "powerBarsArray": [f"{STORE}/Bars/{r}Bars" for r in RIFLES],
             "text_cardPrices": [f"{STORE}/Bars/{r}Bars/Price" for r in RIFLES],
             "hands": [STORE + "/Hands/Hand1", STORE + "/Hands/Hand2"], "obj_Buy": STORE + "/Buy", "BuyButton": STORE + "/BuyButton",
             "obj_Cost": STORE + "/Cost", "text_Cost": STORE + "/Cost/Price", "obj_Equiped": STORE + "/Equipped",
             "obj_UnEquiped": STORE + "/EquipButton", "LOCKED": STORE + "/Locked", "notEnoughCoinsDialog": STORE + "/NotEnoughCash",
             "Weapon_objects": D + "/Stand", "text_total_cash": STORE + "/Counters/Cash", "text_rank": STORE + "/Counters/Rank",
             "selectButton": STORE + "/Select/SelectButton", "selectedButton": STORE + "/Select/SelectedButton",
             "audio_button": P("ButtonSound")})
  return panel


# ---- the settings and about dialogs: UI widgets on a canvas over the world-space menu
def rt(amin, amax, size, pos=(0, 0), pivot=(0.5, 0.5)):
  return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
          "sizeDelta": list(size), "anchoredPosition": list(pos)}
def at(size, pos=(0, 0)): return rt((0.5, 0.5), (0.5, 0.5), size, pos)
def stretch(): return rt((0, 0), (1, 1), (0, 0))
def img(sprite=None, color="#ffffff", raycast=False, **kw):
  c = {"type": "Image", "color": color, "raycastTarget": raycast}
  if sprite: c["sprite"] = sprite
  c.update(kw)
  return c
def label(t, size, color=CREAM, bold=True, outline=True, align="MiddleCenter"):
  return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "bold": bold, "outline": outline, "shadow": True}
def ui(name, comps, children=(), active=True):
  o = {"name": name, "components": comps}
  if children: o["children"] = list(children)
  if not active: o["active"] = False
  return o
def ui_button(name, text, target, op, size, pos, sprite="Images/UI/Button", text_size=26):
  return ui(name, [at(size, pos), img(sprite, raycast=True, imageType="Sliced", border=[24, 24, 24, 24]),
                   {"type": "Button", "onClick": [call(target, op)], "pressedScale": 0.93}],
            [ui("Label", [stretch(), label(text, text_size)])])
def ui_panel(size, title):
  return [ui("Dim", [stretch(), img(color="#0b0f0ab8", raycast=True)]),
          ui("Panel", [at(size), img("Images/UI/Panel", raycast=True, imageType="Sliced", border=[32, 32, 32, 32])],
             [ui("Title", [rt((0.5, 1), (0.5, 1), (size[0] - 40, 60), (0, -24), (0.5, 1)), label(title, 40, GOLD)])])]
def slider(name, op, y, icon, text):
  base = P("Dialogs", "Settings", "Panel", name)
  return ui(name, [at((420, 40), (40, y)), img("Images/UI/SliderTrack", "#ffffff", raycast=True, imageType="Sliced", border=[24, 24, 24, 24]),
                   {"type": "Slider", "value": 0.6, "handleRect": base + "/Handle", "fillRect": base + "/Fill",
                    "onValueChanged": [call(P("Dialogs", "Settings"), "settingsScript." + op)]}],
            [ui("Fill", [rt((0, 0), (0.6, 1), (0, -12)), img("Images/UI/White", "#8fc24a")]),
             ui("Handle", [rt((0.6, 0.5), (0.6, 0.5), (52, 52)), img("Images/UI/SliderHandle", preserveAspect=True)]),
             ui("Icon", [rt((0, 0.5), (0, 0.5), (46, 46), (-44, 0)), img(icon)]),
             ui("Caption", [rt((0, 0.5), (0, 0.5), (200, 30), (60, 36)), label(text, 22, CREAM, align="MiddleLeft")])])

def dialogs_canvas():
  S, A = P("Dialogs", "Settings"), P("Dialogs", "About")
  settings = ui("Settings", [stretch(), {"type": "settingsScript", "mainMenuData": MAIN + "/Content", "mainMenuButtonsData": MAIN + "/Buttons",
                                          "scoreHUDData": MAIN + "/ScoreHUD", "gamePlaySoundSource": P("Music"),
                                          "environmentSoundSource": P("Ambience"), "audio_button": P("ButtonSound"),
                                          "_musicSlider": S + "/Panel/MusicSlider", "_volumeSlider": S + "/Panel/SoundSlider"}],
                ui_panel((620, 420), "SETTINGS"), active=False)
  settings["children"][1].setdefault("children", []).extend([
    slider("MusicSlider", "setMusic", 70, "Images/Icons/Music", "MUSIC"),
    slider("SoundSlider", "setSound", -40, "Images/Icons/Sound", "SOUND"),
    ui_button("RateButton", "RATE US", S, "settingsScript.rateUsButtonClicked", (180, 70), (-195, -140)),
    # The Controls section: aim, accessibility and the frame rate, on a panel of its own.
    ui_button("ControlsButton", "CONTROLS", P("ControlsSettings"), "ControlsSettingsPanel.Open", (180, 70), (0, -140)),
    ui_button("CloseButton", "CLOSE", S, "settingsScript.crossButtonClicked", (180, 70), (195, -140), "Images/UI/ButtonRed")])
  # The page buttons show the labels the publisher gives the pages in config/pages.json (the
  # about dialog reads them again at run time, so an edited file needs no new scene).
  pages_file = json.loads((missions.ROOT / 'assets' / 'config' / 'pages.json').read_text())
  names = lambda key: pages_file[key]['label']
  pages = [("FacebookButton", names('facebook'), "facebookButtonClicked"), ("TwitterButton", names('twitter'), "twitterButtonClicked"),
           ("NewsButton", names('news'), "gPlusButtonClicked"), ("YoutubeButton", names('youtube'), "youtubeButtonClicked")]
  promos = [p['label'] for p in pages_file['promotions']]
  buttons = [n for n, _, _ in pages] + ["MoreButton"] + [f"Promotion{i + 1}" for i in range(5)] + ["PrivacyButton"]
  about = ui("About", [stretch(), {"type": "aboutUsScript", "mainMenuData": MAIN + "/Buttons", "scoreHUDData": MAIN + "/ScoreHUD",
                                    "audio_button": P("ButtonSound"), "pageLabels": [f"{A}/Panel/{b}/Label" for b in buttons]}],
             ui_panel((760, 440), "ABOUT"), active=False)
  body = about["children"][1]["children"]
  body.append(ui("Blurb", [at((680, 40), (0, 118)), label("Twenty-five hunts across the savanna, five rifles, one steady hand.", 22, CREAM, bold=False, outline=False)]))
  body += [ui_button(n, t, A, "aboutUsScript." + op, (160, 60), (-255 + i * 170, 70), text_size=22) for i, (n, t, op) in enumerate(pages)]
  body.append(ui("MoreLabel", [at((680, 30), (0, 10)), label("MORE TALLGRASS HUNTS", 22, "#8a6a2c", outline=False)]))
  body += [ui_button(f"Promotion{i + 1}", promos[i], A, f"aboutUsScript.promotionButton{i + 1}Clicked", (130, 56), (-276 + i * 138, -40),
                     text_size=19) for i in range(5)]
  body += [ui_button("MoreButton", names('more'), A, "aboutUsScript.moreButtonClicked", (250, 60), (-200, -130), text_size=22),
           ui_button("PrivacyButton", names('privacyPolicy'), A, "aboutUsScript.PrivacyPolicy", (250, 60), (70, -130), text_size=22),
           ui_button("CloseButton", "CLOSE", A, "aboutUsScript.crossButtonClicked", (140, 60), (280, -130), "Images/UI/ButtonRed", 22)]
  return ui("Dialogs", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 10}], [settings, about])


def menu_scene():
  objs = [camera("BackdropCamera", None, 0, [BACK], "solidColor", fit=BACKDROP_FIT),
          camera("GrassCamera", None, 0.5, [GRASS], "depthOnly", fit=BACKDROP_FIT),
          camera("HUDCamera", "HUDCamera", 2, [UI], "depthOnly", fit=MENU_FIT),
          {"name": "Sun", "transform": {"rotation": [40, 20, 0]}, "components": [{"type": "Light", "color": [1, 0.95, 0.86], "intensity": 1.15}]},
          {"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.5, 0.5, 0.52]}]},
          backdrop().o]
  menu = Node(M)
  menu.add({"type": "MainMenuScript", "mainMenuData": MAIN + "/Content", "scoreHUDData": MAIN + "/ScoreHUD",
            "mainMenuButtonsData": MAIN + "/Buttons", "settingsData": P("Dialogs", "Settings"), "aboutUsData": P("Dialogs", "About"),
            "exit_dialoge": P("ExitDialog"), "Level_selection": LEVELS, "Gun_selection": STORE,
            "text_cash": MAIN + "/ScoreHUD/Counters/Cash", "gamePlaySoundSource": P("Music"), "environmentSoundSource": P("Ambience"),
            "audio_button": P("ButtonSound")})
  main_panel(menu)
  level_panel(menu)
  store_panel(menu)
  privacy = menu.button("PrivacyPolicyButton", "Privacy policy", [call(P("Dialogs", "About"), "aboutUsScript.PrivacyPolicy")], (200, 46),
              (-370, -290), label_size=17, tag=None, color='#6a6250')
  anchor(privacy, -1)
  # Over any other dialog: the back key may open it while one is up.
  exit_d = dialog(menu, "ExitDialog", "LEAVE THE HUNT?", "Do you want to quit Tallgrass?", order=60, z=-0.04)
  exit_d.add({"type": "exit_dialoge"}, {"type": "ObjectSwitch"})
  exit_d.button("YesButton", "YES", [call(M, "MainMenuScript.Exit_game")], (170, 66), (-100, -86), tex='Images/UI/ButtonRed', order=65,
                tag=None, multires=False)
  exit_d.button("NoButton", "NO", [call(M, "MainMenuScript.EnableButtons", True), call(P("ExitDialog"), "ObjectSwitch.Hide")],
                (170, 66), (100, -86), pressed='Images/UI/ButtonPressed', order=65, tag=None, multires=False)
  locked = dialog(menu, "LockedMissionDialog", "GROUND LOCKED", "This hunting ground opens in a later season.")
  locked.button("OkButton", "OK", [call(M, "MainMenuScript.lockedMissionOkButton_OnClickListener")], (170, 66), (0, -86), order=45,
                pressed='Images/UI/ButtonPressed', tag=None, multires=False)
  loading = menu.group("LoadingBackground", active=False, z=-0.05)
  loading.sprite("Picture", 'Images/Splash', (1300, 731), order=90)
  loading.text("Label", "Loading...", 48, (0, -200), color=CREAM, order=91)
  loading.add({"type": "BoxCollider", "size": [2, 1, 0.002]})
  for name, clip, loop, vol in [("Music", "Sound/MenuMusic", True, 0.6), ("Ambience", "Sound/EnvironmentSound", True, 0.6),
                                ("ButtonSound", None, False, 0.6)]:
    src = {"type": "AudioSource", "loop": loop, "playOnAwake": loop, "volume": vol}
    if clip: src["clip"] = clip
    menu.child(Node(name)).add(src)
  menu.child(Node("RewardedVideo")).add({"type": "OrvAdSdkHelper", "weaponSelectionHandler": STORE})
  menu.child(Node("SceneSwitcher")).add({"type": "SceneSwitcher", "MainMenuScene": MAIN, "LevelSelectionScene": LEVELS,
                                          "WeaponSelectionScene": STORE, "PrivacyPolicyButton": P("PrivacyPolicyButton"),
                                          "LoadingBackground": P("LoadingBackground"), "text_cash": MAIN + "/ScoreHUD/Counters/Cash",
                                          "text_rank": MAIN + "/ScoreHUD/Counters/Rank", "environmentSoundSource": P("Ambience")})
  menu.o["children"].append(dialogs_canvas())
  menu.o["children"].append(ui("ControlsSettings", [{"type": "ControlsSettingsPanel", "hideWhileOpen": P("Dialogs", "Settings")}]))
  objs.append(menu.o)
  write("MainMenu", objs)


loading_scene()
menu_scene()
print("ok")
