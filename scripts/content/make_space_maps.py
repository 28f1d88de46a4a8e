#!/usr/bin/env python3
"""Writes the sample space maps of content/Bundle: the territory "outer_rim" ("SpaceMaps/outer_rim.ge" and
its variant "SpaceMaps/outer_rim_north.ge") and the territory "rim" ("SpaceMaps/rim.ge"). The territories'
start nodes and exits are in "Definitions/territories.xml", the encounters in "Definitions/encounters.xml".
Node ids differ from their places in the lists on purpose: edges and saves name nodes by id. Deterministic.
Usage: make_space_maps.py [BUNDLE_FOLDER]"""
import sys
from pathlib import Path

# (id, name or None for a node named by its id, (x, y) in map units, encounter, required reputation)
OUTER_RIM = [
    (10, "home_dock", (0, 0), "", 0),
    (11, None, (260, -140), "", 0),
    (12, "pirate_den", (430, 150), "pirate_raid", 0),
    (13, "broken_buoy", (640, -80), "pirate_ambush", 0),
    (14, "rusty_bar", (220, 360), "rusty_bar", 0),
    (15, "asteroid_field", (560, 430), "", 0),
    (16, "signal_relay", (820, 470), "", 0),
    (17, "derelict", (900, 210), "", 2),
    (18, "cold_moon", (-260, 240), "", 0),
    (19, "smuggler_drift", (1010, -230), "", 0),
    (20, "quiet_lane", (1140, 120), "", 0),
    (21, "rim_gate", (1380, 20), "", 0),
    (22, "wreck_drift", (-120, -230), "scout_wreck", 0),
]
OUTER_RIM_EDGES = [(10, 11), (10, 22), (10, 14), (10, 18), (11, 12), (11, 13), (12, 15), (14, 15), (15, 16), (16, 17),
                   (13, 17), (13, 19), (17, 20), (19, 20), (20, 21)]

# The northern reaches: more nodes and edges on the same graph, joined to the main file's nodes.
OUTER_RIM_NORTH = [
    (30, "ice_belt", (380, -420), "", 0),
    (31, "watch_post", (700, -500), "", 0),
    (32, "far_beacon", (960, -520), "", 0),
]
OUTER_RIM_NORTH_EDGES = [(11, 30), (30, 31), (31, 32), (32, 19)]

RIM = [
    (40, "rim_arrival", (0, 0), "", 0),
    (41, "gold_vein", (320, -160), "pirate_raid", 0),
    (42, "scrap_moon", (300, 220), "", 0),
    (43, "last_light", (640, 40), "", 0),
    (44, "edge_of_space", (960, 0), "", 0),
]
RIM_EDGES = [(40, 41), (40, 42), (41, 43), (42, 43), (43, 44)]


def space_map(nodes, edges):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Sample space map written by scripts/content/make_space_maps.py. -->",
             "<SpaceMap>",
             "  <Nodes>"]
    for node_id, name, (x, y), encounter, reputation in nodes:
        parts = [f"<Id>{node_id}</Id>"]
        if name is not None:
            parts.append(f"<Name>{name}</Name>")
        parts.append(f"<Position>{x} {y}</Position>")
        if encounter:
            parts.append(f"<Encounter>{encounter}</Encounter>")
        if reputation:
            parts.append(f"<RequiredReputation>{reputation}</RequiredReputation>")
        lines.append(f"    <Node>{''.join(parts)}</Node>")
    lines += ["  </Nodes>", "  <Edges>"]
    lines += [f'    <Edge First="{first}" Second="{second}"/>' for first, second in edges]
    lines += ["  </Edges>", "</SpaceMap>", ""]
    return "\n".join(lines)


def main():
    bundle = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "content/Bundle"
    folder = bundle / "SpaceMaps"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "outer_rim.ge").write_text(space_map(OUTER_RIM, OUTER_RIM_EDGES))
    (folder / "outer_rim_north.ge").write_text(space_map(OUTER_RIM_NORTH, OUTER_RIM_NORTH_EDGES))
    (folder / "rim.ge").write_text(space_map(RIM, RIM_EDGES))


if __name__ == "__main__":
    main()
