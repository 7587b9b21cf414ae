# The five rifles in weapon-table order and the figures their scene objects carry: the hunt's
# rifle rigs (hunt_prefab.py) and the store's display models (menu_scenes.py) read them here.
RIFLES = ['Rifle', 'Dragonov', 'Hawk', 'MK11', 'Mini']
ZOOM = {'Rifle': 20, 'Dragonov': 14, 'Hawk': 10, 'MK11': 8, 'Mini': 6}
# magazine, time between shots, reload time, range, model colours, gunshot
SPECS = {
  'Rifle':    dict(mag=5,  tbs=0.75, reload=1.8, body='#5a3b22', metal='#2b2d30', length=1.0),
  'Dragonov': dict(mag=10, tbs=0.55, reload=2.0, body='#6b4424', metal='#26282a', length=1.15),
  'Hawk':     dict(mag=6,  tbs=0.6,  reload=1.7, body='#3e4a33', metal='#1f2123', length=1.05),
  'MK11':     dict(mag=8,  tbs=0.5,  reload=1.9, body='#2e3236', metal='#18191b', length=1.1),
  'Mini':     dict(mag=12, tbs=0.35, reload=1.6, body='#4b4f55', metal='#202225', length=0.95),
}
