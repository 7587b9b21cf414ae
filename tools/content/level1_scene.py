import json, random
rnd = random.Random(7)
objs = []
objs.append({"name": "Settings", "components": [{"type": "RenderSettings", "ambientColor": [0.52, 0.55, 0.6], "fogMode": "linear",
             "fogColor": [0.78, 0.82, 0.84], "fogStart": 90, "fogEnd": 560, "skyTopColor": [0.24, 0.45, 0.8],
             "skyHorizonColor": [0.8, 0.84, 0.86], "skyGroundColor": [0.5, 0.55, 0.45]}]})
objs.append({"name": "Sun", "transform": {"rotation": [42, 150, 0]}, "components": [{"type": "Light", "color": [1.0, 0.94, 0.82], "intensity": 1.05}]})
objs.append({"name": "Terrain", "transform": {"position": [0, 0, 60]}, "components": [
  {"type": "MeshRenderer", "mesh": "terrain", "color": "#ffffff"},
  {"type": "Terrain", "size": [760, 760], "resolution": 170, "heightAmplitude": 22, "noiseScale": 150, "octaves": 5, "seed": 4, "flatRadius": 110,
   "colors": ["#41602a", "#5b7d30", "#7e913c", "#a39b5c", "#b4a878"], "colorNoise": 0.45}]})
def place(prefab, name, x, z, scale, rot, offset=0):
  return {"prefab": prefab, "name": name, "transform": {"position": [x, 0, z], "rotation": [0, rot, 0], "scale": [scale, scale, scale]},
          "components": [{"type": "SnapToTerrain", "offset": offset}]}
forest = []
for i in range(90):
  x = rnd.uniform(-340, 340); z = rnd.uniform(20, 470)
  if abs(x) < 110 and 20 < z < 110: continue   # keep the deer's meadow open
  if abs(x) < 25 and z < 40: continue          # and the view from the stand
  forest.append(place(rnd.choice(["Nature/OakTree", "Nature/PineTree", "Nature/PineTree"]), f"Tree{i}", x, z, rnd.uniform(0.9, 1.7), rnd.uniform(0, 360)))
objs.append({"name": "Forest", "children": forest})
rocks = []
for i in range(34):
  x, z = rnd.uniform(-220, 220), rnd.uniform(25, 320)
  if abs(x) < 110 and z < 120: continue  # the meadow stays clear for the shot and its camera
  rocks.append(place("Nature/Rock", f"Rock{i}", x, z, rnd.uniform(1.0, 3.2), rnd.uniform(0, 360)))
objs.append({"name": "Rocks", "children": rocks})
grass = [place("Nature/GrassTuft", f"Grass{i}", rnd.uniform(-70, 70), rnd.uniform(-10, 150), rnd.uniform(1, 2), rnd.uniform(0, 360)) for i in range(160)]
objs.append({"name": "Grass", "children": grass})

def path(name, points):
  return {"name": name, "components": [{"type": "TweenPath"}],
          "children": [{"name": f"P{i}", "transform": {"position": [x, 0, z]}, "components": [{"type": "SnapToTerrain", "offset": 0}]}
                       for i, (x, z) in enumerate(points)]}
area = {"name": "DeerArea", "tag": "Area", "components": [
  {"type": "Area", "enemy_template": "Areas/DeerArea/Deer", "maxEnemyCount": 2, "maxEnemy_at_a_Time": 2, "timerValueMin": 4, "timerValueMax": 8}],
  "children": [
   {"name": "Paths", "children": [
     path("DeerPath1", [(-75, 38), (-35, 44), (0, 39), (35, 46), (75, 41)]),
     path("DeerPath2", [(80, 58), (40, 53), (0, 61), (-40, 55), (-80, 62)]),
     path("DeerPath3", [(-85, 80), (-40, 74), (0, 83), (45, 76), (85, 84)]),
   ]},
   {"prefab": "Animals/Deer", "name": "Deer", "active": False, "transform": {"position": [-75, 0, 38]}},
   place("Hurdle", "Log1", 0, 39, 1, 90),
  ]}
objs.append({"name": "Areas", "components": [{"type": "AreaManager"}], "children": [area]})
objs.append({"prefab": "Hunt/Hunt", "name": "Hunt", "transform": {"position": [0, 0, -10]},
             "overrides": {"": {"add": [{"type": "SnapToTerrain", "offset": 6}]}}})
json.dump({"objects": objs}, open(str(__import__('pathlib').Path(__file__).resolve().parents[2] / 'assets' / 'scenes' / 'Level1.json'), 'w'), indent=1)
print("ok")
