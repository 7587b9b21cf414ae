# Written by tools/content/missions.py from its table of missions: change the table and run
# the script, never this file.
set(MISSION_COUNT 25)
# mission:rifle, the required rifle where there is one, the starting rifle elsewhere
set(MISSION_RIFLES 1:Rifle 2:Rifle 3:Rifle 4:Rifle 5:Rifle 6:Rifle 7:Rifle 8:Rifle 9:Rifle 10:Rifle 11:Rifle 12:Rifle 13:Rifle 14:Rifle 15:Hawk 16:MK11 17:Mini 18:Rifle 19:Rifle 20:Rifle 21:Rifle 22:Rifle 23:Rifle 24:Rifle 25:Rifle)
