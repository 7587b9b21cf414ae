import json, os
import pathlib
ROOT = str(pathlib.Path(__file__).resolve().parents[2] / 'assets' / 'prefabs')
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rifles import RIFLES, ZOOM, SPECS
H = 'Hunt'

def rt(amin, amax, size, pos=(0,0), pivot=(0.5,0.5)):
  return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
          "sizeDelta": list(size), "anchoredPosition": list(pos)}
def fixed(anchor, size, pos=(0,0), pivot=None):
  return rt(anchor, anchor, size, pos, pivot or anchor)
def stretch(inset=(0,0)):
  return rt((0,0),(1,1),(-inset[0]*2,-inset[1]*2))
def img(sprite=None, color="#ffffff", raycast=False, **kw):
  c = {"type": "Image", "color": color, "raycastTarget": raycast}
  if sprite: c["sprite"] = sprite
  c.update(kw)
  return c
def text(t, size=24, color="#ffffff", align="MiddleCenter", bold=False, outline=False, shadow=True):
  return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "bold": bold,
          "outline": outline, "shadow": shadow}
def obj(name, comps, children=None, active=True, tag=None, layer=None, transform=None):
  o = {"name": name, "components": comps}
  if children: o["children"] = children
  if not active: o["active"] = False
  if tag: o["tag"] = tag
  if layer is not None: o["layer"] = layer
  if transform: o["transform"] = transform
  return o
def rifle_binding(op):
  return [{"target": f"{H}/PlayerRig/View/{r}", "operation": "FPS." + op, "activeOnly": True} for r in RIFLES]
def button(name, label, op, anchor, size, pos, sprite="Images/UI/Button", icon=None, tag=None, press=None, release=None, label_size=26):
  comps = [fixed(anchor, size, pos), img(sprite, raycast=True, imageType="Sliced", border=[24,24,24,24]) if 'Button' in sprite else img(sprite, raycast=True),
           {"type": "Button", "onClick": rifle_binding(op) if op else [], "pressedScale": 0.93}]
  if press is not None: comps[-1]["onPress"] = press
  if release is not None: comps[-1]["onRelease"] = release
  children = []
  if icon: children.append(obj("Icon", [fixed((0.5,0.5),(size[1]*0.55,size[1]*0.55)), img(icon)]))
  if label: children.append(obj("Label", [stretch(), text(label, label_size, bold=True)]))
  return obj(name, comps, children, tag=tag)

def P(*parts): return '/'.join((H,) + parts)

# ---------------------------------------------------------------- HUD
hud_buttons_target = P('GamePlay')
def hub(op):  # GamePlayUIManager.ButtonDown/ButtonUp with the sender
  return [{"target": hud_buttons_target, "operation": "GamePlayUIManager." + op}]
hud = obj("HUD", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 0,
                   "navigation": False}], [
  # Under everything else: drags anywhere turn the view.
  {"prefab": "Controls/DragSurface", "name": "DragSurface"},
  # The scope picture with black bars beside it on wide screens.
  obj("Scope", [stretch(), img("Images/ScopeOverlay", preserveAspect=True)], [
     obj("LeftBar", [rt((0,0),(0.5,1),(-360,0),(-180,0)), img(color="#000000")]),
     obj("RightBar", [rt((0.5,0),(1,1),(-360,0),(180,0)), img(color="#000000")]),
  ], active=False),
  obj("Crosshair", [fixed((0.5,0.5),(52,52)), img("Images/CrosshairNormal")]),
  obj("TopLeft", [fixed((0,1),(330,64),(16,-14),(0,1))], [
     obj("TimeBarBG", [stretch(), img("Images/UI/Panel", "#ffffffe6", imageType="Sliced", border=[32,32,32,32])], [
        obj("ClockIcon", [fixed((0,0.5),(40,40),(14,0),(0,0.5)), img("Images/Icons/Clock")]),
        # Hidden until play begins: the clock writes it on its first step.
        obj("Time", [rt((0,0),(1,1),(-70,0),(26,0)), text("", 34, bold=True, align="MiddleLeft")], active=False),
     ]),
  ]),
  # Fills the gap between the clock and the counters at any width, small enough for the longest objective.
  obj("ObjectiveLine", [rt((0,1),(1,1),(-856,44),(-72,-18),(0.5,1)), text("", 20, "#f4ecd2", bold=True, outline=True)]),
  obj("PauseObjective", [fixed((0.5,1),(700,44),(0,-64),(0.5,1)), text("", 22, "#ffe9a8", outline=True)], active=False),
  obj("TopRight", [fixed((1,1),(380,64),(-110,-14),(1,1))], [
     obj("KillPanel", [rt((0,0),(0.5,1),(-8,0),(-4,0)), img("Images/UI/Panel", "#ffffffe6", imageType="Sliced", border=[32,32,32,32])], [
        obj("SkullIcon", [fixed((0,0.5),(40,40),(12,0),(0,0.5)), img("Images/Icons/Skull")]),
        obj("Kills", [rt((0,0),(1,1),(-62,0),(24,0)), text("0/1", 30, bold=True)]),
     ]),
     obj("CashPanel", [rt((0.5,0),(1,1),(-8,0),(4,0)), img("Images/UI/Panel", "#ffffffe6", imageType="Sliced", border=[32,32,32,32])], [
        obj("CoinIcon", [fixed((0,0.5),(40,40),(12,0),(0,0.5)), img("Images/Icons/Coin")]),
        obj("Cash", [rt((0,0),(1,1),(-62,0),(24,0)), text("0", 30, "#ffd75e", bold=True)]),
     ]),
  ]),
  obj("PauseButton", [fixed((1,1),(78,78),(-16,-10),(1,1)), img("Images/UI/Round", raycast=True),
                      {"type": "Button", "onClick": rifle_binding("PauseButton_OnClick"), "pressedScale": 0.9}],
      [obj("Icon", [fixed((0.5,0.5),(44,44)), img("Images/Icons/Pause")])], active=False),
  obj("WeaponControls", [stretch()], [
     obj("FireButton", [fixed((1,0),(170,170),(-40,40),(1,0)), img("Images/UI/Round", "#ffdddd", raycast=True),
                        {"type": "Button", "onPress": hub("ButtonDown"), "onRelease": hub("ButtonUp"), "pressedScale": 0.9}],
         [obj("Icon", [fixed((0.5,0.5),(96,96)), img("Images/Icons/Fire")])], tag="FireButton"),
     obj("ReloadButton", [fixed((1,0),(104,104),(-230,44),(1,0)), img("Images/UI/Round", raycast=True),
                          {"type": "Button", "onPress": hub("ButtonDown"), "onRelease": hub("ButtonUp"), "pressedScale": 0.9}],
         [obj("Icon", [fixed((0.5,0.5),(58,58)), img("Images/Icons/Reload")])], tag="ReloadButton"),
     obj("ZoomButton", [fixed((1,0),(104,104),(-60,234),(1,0)), img("Images/UI/Round", raycast=True),
                        {"type": "Button", "onPress": hub("ButtonDown"), "onRelease": hub("ButtonUp"), "pressedScale": 0.9}],
         [obj("Icon", [fixed((0.5,0.5),(58,58)), img("Images/Icons/Zoom")])], tag="ZoomButton"),
     # Beside the zoom button, clear of its rim and of the fire button under it.
     obj("Magazine", [fixed((1,0),(120,44),(-172,264),(1,0)), text("5/5", 30, "#fff4d6", align="MiddleRight", bold=True, outline=True)]),
  ], active=False),
  {"prefab": "Controls/ZoomSlider", "name": "ZoomSlider",
   # As tall as the screen lets it be: 480 on a 720-unit canvas, shorter on a short screen so
   # that its label stays under the clock.
   "overrides": {"": {"components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                                       "sizeDelta": [140, -240], "anchoredPosition": [28, -30]}}},
                 "Lever": {"components": {"RectTransform": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "sizeDelta": [22, -80]},
                                          "Image": {"sprite": "Images/UI/SliderTrack", "color": "#ffffffe0", "imageType": "Sliced", "border": [24, 24, 24, 24]}}},
                 "Lever/Handle": {"components": {"Image": {"sprite": "Images/UI/SliderHandle", "color": "#ffffff", "preserveAspect": True}}}}},
  obj("HeadShotBanner", [fixed((0.5,0.5),(520,90),(0,150)), text("HEADSHOT!", 64, "#ffcf3f", bold=True, outline=True)], active=False),
  obj("BodyShotBanner", [fixed((0.5,0.5),(520,90),(0,150)), text("BODY SHOT", 56, "#ffffff", bold=True, outline=True)], active=False),
  # A hunting aid, off unless the player turns it on: a chevron at the edge towards the nearest
  # animal when none has been in view for a while. It draws itself; no layout of its own.
  obj("EdgeCue", [{"type": "EdgeCue"}]),
])

# ---------------------------------------------------------------- dialogs
def panel(name, size, children, color="#ffffffff", active=True, comps=()):
  return obj(name, [fixed((0.5,0.5), size), img("Images/UI/Panel", color, raycast=True, imageType="Sliced", border=[32,32,32,32])] + list(comps), children, active=active)
def dim(): return obj("Dim", [stretch(), img(color="#0b0f0acc", raycast=True)])

objective = obj("ObjectiveDialog", [stretch()], [
  dim(),
  panel("Panel", (640, 400), [
    obj("Title", [fixed((0.5,1),(600,60),(0,-22),(0.5,1)), text("YOUR MISSION", 40, "#ffd75e", bold=True, outline=True)]),
    obj("Objective", [fixed((0.5,0.5),(560,100),(0,60)), text("", 34, bold=True)]),
    # Only where a completion time can fail the hunt: a loss by it shows just the objective.
    obj("TimeRule", [fixed((0.5,0.5),(560,34),(0,4)), text("", 24, "#ffb36b", bold=True)], active=False),
    obj("RewardLabel", [fixed((0.5,0.5),(160,40),(-70,-40)), text("Reward", 26, "#d8d2bd", align="MiddleRight")]),
    obj("CoinIcon", [fixed((0.5,0.5),(40,40),(36,-40)), img("Images/Icons/Coin")]),
    obj("Reward", [fixed((0.5,0.5),(160,40),(142,-40)), text("100", 30, "#ffd75e", bold=True, align="MiddleLeft")]),
    button("BeginButton", "BEGIN", "BeginButton_OnClick", (0.5,0), (260, 78), (0, 34)),
  ]),
])

# The Controls section (aim, accessibility, frame rate) from the pause dialog's corner.
controls_button = button("ControlsButton", None, None, (1,1), (64, 64), (-18, -18), sprite="Images/UI/Round", icon="Images/Icons/Settings")
controls_button["components"][2]["onClick"] = [{"target": P("ControlsSettings"), "operation": "ControlsSettingsPanel.Open"}]
pause = obj("PauseDialog", [stretch(), {"type": "GamePauseDialog", "pause_resume_button": P("Dialogs","PauseDialog","Panel","ResumeButton"),
      "pause_quit_button": P("Dialogs","PauseDialog","Panel","QuitButton"), "pause_restart_button": P("Dialogs","PauseDialog","Panel","RestartButton"),
      "text_target_objective": P("Dialogs","PauseDialog","Panel","Objective")}], [
  dim(),
  panel("Panel", (560, 430), [
    obj("Title", [fixed((0.5,1),(500,60),(0,-22),(0.5,1)), text("PAUSED", 44, "#ffd75e", bold=True, outline=True)]),
    obj("Objective", [fixed((0.5,1),(500,70),(0,-90),(0.5,1)), text("", 28)]),
    button("ResumeButton", "RESUME", "ResumeGameButton_OnClick", (0.5,0), (300, 72), (0, 200)),
    button("RestartButton", "RESTART", "RestartButton_OnClick", (0.5,0), (300, 72), (0, 116)),
    button("QuitButton", "MAIN MENU", "PauseQuitButton_OnClick", (0.5,0), (300, 72), (0, 32), sprite="Images/UI/ButtonRed"),
    controls_button,
  ]),
], active=False)

def row(name, label, y, value_color="#ffffff"):
  return [obj(name + "Label", [fixed((0.5,1),(260,40),(-110,y),(0.5,1)), text(label, 26, "#d8d2bd", align="MiddleLeft")]),
          obj(name, [fixed((0.5,1),(200,40),(140,y),(0.5,1)), text("0", 30, value_color, bold=True, align="MiddleRight")])]
D = lambda *p: P("Dialogs", "GameOverDialog", "Panel", *p)
# Plays the final shot again (ShotReplay, beside the dialogs); shown once a shot was recorded.
shot_button = button("ShotReplayButton", "WATCH THE SHOT", None, (0.5,0), (300, 56), (0, 110), label_size=22)
shot_button["components"][2]["onClick"] = [{"target": P("ShotReplay"), "operation": "ShotReplay.Play"}]
shot_button["active"] = False
gameover = obj("GameOverDialog", [stretch(), {"type": "GameOverDialog",
      "FailStuff": D("FailStuff"), "CompleteStuff": D("CompleteStuff"), "text_Headings": D("Heading"),
      "text_headshot_value_complete": D("CompleteStuff", "Headshots"), "text_headshot_value_fail": D("FailStuff", "Headshots"),
      "text_reward_value_complete": D("CompleteStuff", "Reward"), "text_reward_value_fail": D("FailStuff", "Reward"),
      "text_target_objective_complete": D("CompleteStuff", "Objective"), "text_target_objective_fail": D("FailStuff", "Objective"),
      "text_total_points_value": D("Total")}], [
  dim(),
  panel("Panel", (620, 500), [
    obj("Heading", [fixed((0.5,1),(560,70),(0,-18),(0.5,1)), text("LEVEL COMPLETE", 46, "#ffd75e", bold=True, outline=True)]),
    obj("CompleteStuff", [stretch()], [
      obj("Objective", [fixed((0.5,1),(560,50),(0,-92),(0.5,1)), text("", 26)]),
      *row("Headshots", "Headshots", -150), *row("Reward", "Reward", -196, "#ffd75e"),
      button("NextButton", "NEXT", "nextMissionButton_OnClick", (0.5,0), (240, 72), (-130, 30)),
      button("RestartButton", "REPLAY", "RestartButton_OnClick", (0.5,0), (240, 72), (130, 30)),
      shot_button,
    ], active=False),
    obj("FailStuff", [stretch()], [
      obj("Objective", [fixed((0.5,1),(560,50),(0,-92),(0.5,1)), text("", 26, "#ffb9a8")]),
      *row("Headshots", "Headshots", -150), *row("Reward", "Reward", -196, "#ffd75e"),
      button("RetryButton", "RETRY", "RestartButton_OnClick", (0.5,0), (240, 72), (-130, 30)),
      button("QuitButton", "QUIT", "QuitButton_OnClick", (0.5,0), (240, 72), (130, 30), sprite="Images/UI/ButtonRed"),
    ], active=False),
    obj("TotalLabel", [fixed((0.5,1),(260,40),(-110,-250),(0.5,1)), text("Total cash", 26, "#d8d2bd", align="MiddleLeft")]),
    obj("Total", [fixed((0.5,1),(200,40),(140,-250),(0.5,1)), text("0", 32, "#ffd75e", bold=True, align="MiddleRight")]),
  ]),
], active=False)

loading = obj("LoadingBackground", [stretch(), img(color="#10140eff", raycast=True)], [
  obj("Label", [fixed((0.5,0.5),(600,80)), text("Loading...", 40, "#e8e1c8", bold=True)])], active=False)

dialogs = obj("Dialogs", [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 10}],
              [objective, pause, gameover, loading])

# ---------------------------------------------------------------- rig and rifles
def mesh(name, kind, color, pos, scale, rot=(0,0,0), layer=8, lit=True):
  return obj(name, [{"type": "MeshRenderer", "mesh": kind, "color": color, "lit": lit}], layer=layer,
             transform={"position": list(pos), "rotation": list(rot), "scale": list(scale)})

def rifle(name):
  s = SPECS[name]
  L = s['length']
  model = obj("Model", [], [
      mesh("Stock", "cube", s['body'], (0, -0.02, -0.28*L), (0.07, 0.12, 0.42*L)),
      mesh("Grip", "cube", s['body'], (0, -0.1, -0.1*L), (0.05, 0.14, 0.07), rot=(20,0,0)),
      mesh("Receiver", "cube", s['metal'], (0, 0.01, 0.06*L), (0.075, 0.085, 0.3*L)),
      mesh("Barrel", "cylinder", s['metal'], (0, 0.02, 0.42*L), (0.032, 0.5*L, 0.032), rot=(90,0,0)),
      mesh("Scope", "cylinder", "#141517", (0, 0.1, 0.06*L), (0.06, 0.2*L, 0.06), rot=(90,0,0)),
      mesh("ScopeLens", "sphere", "#3b5c7a", (0, 0.1, 0.26*L), (0.055, 0.055, 0.02)),
      mesh("Magazine", "cube", s['metal'], (0, -0.09, 0.08*L), (0.045, 0.12, 0.08)),
    ], layer=8, transform={"position": [0.2, -0.2, 0.5], "scale": [0.32, 0.32, 0.32]})
  nosel = obj("nosel", [{"type": "ParticleSystem", "looping": False, "playOnAwake": False, "duration": 0.1,
                          "bursts": [{"time": 0, "count": 14}], "emissionRate": 0, "startLifetime": 0.09, "startSpeed": 1.6, "spread": 25,
                          "startSize": 0.11, "startColor": [1, 0.85, 0.5, 1], "colorOverLife": [[1,1,0.8,1],[1,0.6,0.2,0]],
                          "texture": "Images/Nature/Flash"}], layer=8,
              transform={"position": [0.2, -0.19, 0.5 + 0.24*L]})
  fps = {"type": "FPS", "headShot": P("HUD","HeadShotBanner"), "bodyShot": P("HUD","BodyShotBanner"),
         "nosel": P("PlayerRig","View",name,"nosel"), "LoadingBackground": P("Dialogs","LoadingBackground"),
         "objectiveDialog": P("Dialogs","ObjectiveDialog"), "scope": P("HUD","Scope"),
         "TotalCashGameplay": P("HUD","TopRight","CashPanel","Cash"), "objectiveText": P("HUD","ObjectiveLine"),
         "TimeBarBG": P("HUD","TopLeft","TimeBarBG"), "gameOverDialog": P("Dialogs","GameOverDialog"),
         "gamePauseDialog": P("Dialogs","PauseDialog"), "pauseButton": P("HUD","PauseButton"),
         "text_time": P("HUD","TopLeft","TimeBarBG","Time"), "pause_objective_text": P("HUD","PauseObjective"),
         "kill_text": P("HUD","TopRight","KillPanel","Kills"), "beginButton": P("Dialogs","ObjectiveDialog","Panel","BeginButton"),
         "objective_text": P("Dialogs","ObjectiveDialog","Panel","Objective"), "rewardtext": P("Dialogs","ObjectiveDialog","Panel","Reward"),
         "text_timeRule": P("Dialogs","ObjectiveDialog","Panel","TimeRule"),
         "weaponControls": P("HUD","WeaponControls")}
  weapon = {"type": "Weapon", "magazineSize": s['mag'], "bulletsLeft": s['mag'], "timeBetweenShots": s['tbs'],
            "reloadTime": s['reload'], "range": 3000, "zoomFov": 45, "recoilKick": 3.0,
            "shotSound": f"Sound/{name}Shot", "impactSound": "Sound/Bullet hits the metal",
            "player": P("PlayerRig"), "muzzle": P("PlayerRig","View",name,"nosel"),
            "muzzleFlash": P("PlayerRig","View",name,"nosel"), "impactEffect": P("ImpactDust"),
            "model": P("PlayerRig","View",name,"Model")}
  sights = {"type": "IronSights", "defaultFov": 60, "weaponCamera": P("PlayerRig","View","WeaponCamera"),
            "viewCamera": P("PlayerRig","View")}
  r = s['reload']
  anim = {"type": "Animation", "playAutomatically": False, "clips": [
      {"name": "Reload", "length": r, "wrapMode": "Once",
       "tracks": [{"path": "Model", "property": "position", "keys": [[0, 0.2,-0.2,0.5], [0.25*r, 0.16,-0.3,0.44], [0.75*r, 0.16,-0.3,0.44], [r, 0.2,-0.2,0.5]]},
                  {"path": "Model", "property": "rotation", "keys": [[0, 0,0,0], [0.25*r, 28,-12,-25], [0.5*r, 34,-14,-30], [0.75*r, 28,-12,-25], [r, 0,0,0]]}],
       "events": [{"time": 0.02, "function": "StartLoadingWeapon", "arg": 0},
                  {"time": r, "function": "AnimationEventComplete", "arg": "Reload"}]}]}
  src = {"type": "AudioSource", "volume": 0.9}
  view = {"type": "WeaponBehaviourExtention", "zoomFOVUPGArr": [ZOOM[name]], "zoomScopeImage": P("HUD","Scope"),
          "pauseButton": P("HUD","PauseButton"), "touchScriptNavy": P("PlayerRig","View")}
  return obj(name, [src, fps, weapon, sights, anim, view], [model, nosel], active=False)

rig = obj("PlayerRig", [{"type": "InputControl"}, {"type": "FpsPlayer"}], [
  {"prefab": "Controls/LookView", "name": "View", "tag": "MainCamera",
   "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 2500, "cullingMask": [0,1,2,3,4,5,6,7,9,10,11,12,13,14,15,16,17,18,19]}],
   "overrides": {"": {"components": {"ChangeCrossHair": {"myCamera": P("PlayerRig","View")},
                                     "TouchScriptNavy": {"player": P("PlayerRig")}}}},
   "children": [
     obj("WeaponCamera", [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.05, "farClipPlane": 10, "depth": 1, "clearFlags": "depthOnly", "cullingMask": [8]}]),
     *[rifle(n) for n in RIFLES],
  ]},
], tag="Player")

gameplay = obj("GamePlay", [
  {"type": "GamePlay", "playerWeaponsArray": [P("PlayerRig","View",n) for n in RIFLES]},
  {"type": "GamePlayUIManager", "clipText": P("HUD","WeaponControls","Magazine"), "crossHairImage": P("HUD","Crosshair"),
   "zoomSlider": P("HUD","ZoomSlider")},
  {"type": "GamePlayManager", "_gamePlayUIManager": P("GamePlay"), "inputControlHandler": P("PlayerRig")},
])

sounds = obj("Sounds", [], [
  obj("HeadshotSound", [{"type": "AudioSource", "clip": "Sound/HeadshotStinger", "volume": 0.8}]),
  obj("BodyshotSound", [{"type": "AudioSource", "clip": "Sound/BodyshotStinger", "volume": 0.8}]),
])
timer = obj("Timer", [{"type": "Timer"}], tag="Timer", active=False)
dust = obj("ImpactDust", [{"type": "AudioSource", "volume": 0.5}], [
  obj("Puff", [{"type": "ParticleSystem", "looping": False, "playOnAwake": False, "duration": 0.2, "bursts": [{"time": 0, "count": 18}],
                "emissionRate": 0, "startLifetime": 1.1, "startSpeed": 1.8, "spread": 60, "startSize": 0.5,
                "startColor": [0.62, 0.55, 0.42, 0.8], "colorOverLife": [[1,1,1,0.9],[1,1,1,0]], "gravityModifier": 0.15,
                "texture": "Images/Nature/Dust"}])], active=False)

hunt = {"objects": [obj(H, [], [
  timer, sounds,
  obj("CompleteSound", [{"type": "AudioSource", "clip": "Sound/MissionComplete", "volume": 0.8}]),
  obj("FailSound", [{"type": "AudioSource", "clip": "Sound/MissionFail", "volume": 0.8}]),
  obj("CoinSound", [{"type": "AudioSource", "clip": "Sound/Coin", "volume": 0.6}]),
  rig, gameplay, hud, dialogs, dust,
  obj("ControlsSettings", [{"type": "ControlsSettingsPanel", "hideWhileOpen": P("Dialogs","PauseDialog")}]),
  obj("ShotReplay", [{"type": "ShotReplay", "dialog": P("Dialogs","GameOverDialog"), "button": D("CompleteStuff","ShotReplayButton"),
                      "hud": P("HUD")}]),
  ])]}

# ---------------------------------------------------------------- the slow-motion bullet
# Child 1 is the camera and child 2 the trail; the visible meshes are children of the root
# themselves, so that the strike, which removes every child carrying a mesh renderer, hides them.
# A rifle cartridge's bullet end: a brass case 12 mm across and 56 mm long, the rim at its base and
# a pointed copper tip ahead of it. The tip and rim ride on the case (sized in its units), so
# that the whole bullet is one child: the strike removes it at once, and the replay copies it
# whole.
CASE_D, CASE_L, TIP_L = 0.012, 0.056, 0.022
case = mesh("Case", "cylinder", "#c8a04a", (0, 0, -0.012), (CASE_D, CASE_L / 2, CASE_D), rot=(90,0,0), layer=0)
case["children"] = [
  mesh("Tip", "cone", "#b8703c", (0, 1 + TIP_L / CASE_L, 0), (0.94, TIP_L / (CASE_L / 2), 0.94), layer=0),
  mesh("Rim", "cylinder", "#a8843a", (0, -0.97, 0), (1.08, 0.05, 1.08), layer=0),
]
bullet = {"objects": [obj("Bullet", [{"type": "Rigidbody", "mass": 0.02, "useGravity": False, "isKinematic": False},
                                     {"type": "Bullet"}], [
  case,
  obj("BulletCamera", [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.01, "farClipPlane": 2500, "depth": 5,
                        "cullingMask": [0,1,2,3,4,5,6,7,9,10,11,12,13,14,15,16,17,18,19]}], [
     obj("HeadshotText", [{"type": "TextMesh", "text": "TARGET DOWN!", "characterSize": 0.5, "color": [1, 1, 1, 0],
                           "outline": True, "bold": True, "faceCamera": True}], transform={"position": [0, 0.6, 7]}),
  ], active=False, transform={"position": [0.06, 0.035, -0.22]}),
  obj("Trail", [{"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "emissionRate": 60,
                 "startLifetime": 0.8, "startSpeed": 0.02, "spread": 5, "startSize": 0.025,
                 "startColor": [0.85, 0.85, 0.85, 0.35], "colorOverLife": [[1,1,1,0.5],[1,1,1,0]], "texture": "Images/Nature/Smoke"}],
      active=False),
])]}

blood = {"objects": [obj("impactBlood", [], [
  obj("Blood", [{"type": "ParticleSystem", "looping": False, "playOnAwake": False, "duration": 0.3, "bursts": [{"time": 0, "count": 40}],
                 "emissionRate": 0, "startLifetime": 1.4, "startSpeed": 2.5, "spread": 35, "startSize": 0.16,
                 "startColor": [0.55, 0.02, 0.02, 1], "colorOverLife": [[1,1,1,1],[0.6,0.6,0.6,0]], "gravityModifier": 0.6,
                 "texture": "Images/Nature/Blood"}])])]}

def write(rel, doc):
  p = os.path.join(ROOT, rel)
  os.makedirs(os.path.dirname(p), exist_ok=True)
  with open(p, 'w') as f: json.dump(doc, f, indent=1)
write('Hunt/Hunt.json', hunt)
write('Models/Bullet.json', bullet)
write('Models/BulletImpacts/Resources/effects/impactBlood.json', blood)
print('ok')
