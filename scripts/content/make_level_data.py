#!/usr/bin/env python3
"""Writes the sample level data of content/Bundle: the ten tile sets "Tilesets/<name>.xml", the patch-set
folder "Patchsets/sample/" (patches for the room templates of "Definitions/rooms.xml"), the whole-ship
patch set "Patchsets/ships/sample_ship.le", and the ships the battle builds itself: the player's ship
"Patchsets/player_ships.le" and the evacuation ship "Patchsets/evac_ships.le"; beside the bundle, the recipes
of the tile and fringe images "Art/tiles.txt". Deterministic. Usage:
make_level_data.py [BUNDLE_FOLDER]"""
import sys
from pathlib import Path

TILESETS = ["drifter", "drifter_midground", "voltan", "voltan_midground", "bar_midground", "bar",
            "junker_midground", "junker", "regent_midground", "regent"]

# (name, attributes) of every sample tile set; the file names are prefixed with the set's own folder.
TILES = [
    ("solid", {"File": "hull.png", "Solid": "true", "Material": "metal"}),
    ("floor", {"File": "floor.png", "Solid": "true", "Material": "metal"}),
    ("wall", {"File": "wall.png", "Solid": "true", "Material": "glass"}),
    ("ladder", {"File": "ladder.png", "Special": "ladder"}),
    # The open cell a ladder leaves at its top, where one steps off onto the deck; a solid top would be a
    # wall there, with nowhere to stand.
    ("ladder_top", {"File": "ladder_top.png", "Special": "ladder"}),
    ("slope_floor_up", {"File": "slope_fu.png", "Slope": "FloorUp", "Solid": "true"}),
    ("slope_floor_down", {"File": "slope_fd.png", "Slope": "FloorDown", "Solid": "true"}),
    ("slope_ceiling_up", {"File": "slope_cu.png", "Slope": "CeilingUp", "Solid": "true"}),
    ("slope_ceiling_down", {"File": "slope_cd.png", "Slope": "CeilingDown", "Solid": "true"}),
    ("slope_crossing", {"Special": "slope_crossing"}),
    ("remove", {"Special": "remove"}),
    ("hole", {"File": "hole.png", "Special": "hole"}),
    ("ladder_bottom", {"File": "ladder_bottom.png"}),
    ("ladder_mid_01", {"File": "ladder_mid_01.png"}),
    ("ladder_mid_02", {"File": "ladder_mid_02.png"}),
    ("ladder_platform", {"File": "ladder_platform.png"}),
    ("ladder_end_01", {"File": "ladder_end_01.png"}),
    # The open tile of a door or hatch opening: it shows nothing and blocks nothing, but, unlike a cleared
    # cell, it keeps the outside of the hull from flowing in where an opening faces out, as the airlock's
    # docking door does.
    ("doorway", {}),
]

# One colour of the palette per tile set, in the order of TILESETS.
SET_COLOURS = ["#8fa5bb", "#6f8599", "#a89070", "#88705a", "#bccfe0", "#9cafc0", "#e0a030", "#b88020",
               "#40c040", "#309030"]

# Recipes (kind, width, height, parameter) of the tile images, by file name without extension.
TILE_ART = {
    "hull": ("solid", 120, 60, ""), "floor": ("checker", 120, 60, ""), "wall": ("stripes", 120, 60, ""),
    "ladder": ("stripes", 120, 60, ""), "ladder_top": ("stripes", 120, 60, ""),
    "slope_fu": ("slope", 120, 60, "fu"), "slope_fd": ("slope", 120, 60, "fd"),
    "slope_cu": ("slope", 120, 60, "cu"), "slope_cd": ("slope", 120, 60, "cd"), "hole": ("solid", 120, 60, ""),
    "ladder_bottom": ("stripes", 120, 60, ""), "ladder_mid_01": ("stripes", 120, 60, ""),
    "ladder_mid_02": ("checker", 120, 60, ""), "ladder_platform": ("solid", 120, 60, ""),
    "ladder_end_01": ("arrow", 120, 60, ""),
}

# The twenty fringe lists' prefixes with the size and kind of their pieces.
FRINGES = [("ceiling_", 120, 24), ("ceiling_double_end_", 120, 24), ("ceiling_end_", 120, 24),
           ("ceiling_slope_", 120, 60), ("ceiling_slope_double_end_", 120, 60),
           ("ceiling_slope_end_bottom_", 120, 60), ("ceiling_slope_end_top_", 120, 60), ("edge_", 32, 32),
           ("edge_double_end_", 32, 32), ("floor_", 120, 24), ("floor_double_end_", 120, 24),
           ("floor_end_", 120, 24), ("floor_slope_", 120, 60), ("floor_slope_double_end_", 120, 60),
           ("floor_slope_end_bottom_", 120, 60), ("floor_slope_end_top_", 120, 60), ("wall_", 24, 60),
           ("wall_double_end_", 24, 60), ("wall_end_bottom_", 24, 60), ("wall_end_top_", 24, 60)]


def lighter(colour, amount):
    channels = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{min(255, c + (255 - c) * amount // 100):02x}" for c in channels)


def tile_art():
    """The recipes of every tile set's images and of its fringe pieces, in the set's own folder, which is
    also the folder of the fringe set the tile set names."""
    lines = ["# Tile and fringe art written by scripts/content/make_level_data.py: "
             "<texture name> <kind> <width> <height> <#RRGGBBAA> [<parameter>]"]
    for name, colour in zip(TILESETS, SET_COLOURS):
        for file, (kind, width, height, parameter) in TILE_ART.items():
            shade = lighter(colour, 40) if file.startswith("ladder") else colour
            lines.append(f"tiles/{name}/{file} {kind} {width} {height} {shade}ff {parameter}".rstrip())
        fringe = lighter(colour, 60)
        for prefix, width, height in FRINGES:
            kind, parameter = ("slope", "fu" if prefix.startswith("floor") else "cd") if height == 60 and width == 120 \
                else ("ring", "") if prefix.startswith("edge") else ("solid", "")
            lines.append(f"tiles/{name}/{prefix}01 {kind} {width} {height} {fringe}ff {parameter}".rstrip())
        lines.append(f"tiles/{name}/floor_02 checker 120 24 {fringe}ff")
    return "\n".join(lines) + "\n"


def tileset(name):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Sample tile set written by scripts/content/make_level_data.py. -->",
             "<Tileset>",
             f"  <FringeSet>{name}</FringeSet>",
             "  <TileSize>120 60</TileSize>",
             "  <LadderAnimation>climb</LadderAnimation>",
             "  <LadderEffect>ladder_clank</LadderEffect>",
             "  <LadderClimbSpeed>180</LadderClimbSpeed>",
             "  <Tiles>"]
    for tile, attributes in TILES:
        text = "".join(f' {key}="{name + "/" + value if key == "File" else value}"'
                       for key, value in attributes.items())
        lines.append(f'    <Tile Name="{tile}"{text}/>')
    lines += ["  </Tiles>", "</Tileset>", ""]
    return "\n".join(lines)


# Mapping indices of every sample tile layer. An empty mapping leaves the cell below; "remove" clears it.
MAPPINGS = ["", "solid", "floor", "ladder", "ladder_top", "slope_floor_up", "slope_floor_down", "wall", "remove",
            "doorway"]
EMPTY, SOLID, FLOOR, LADDER, LADDER_TOP, SLOPE_UP, SLOPE_DOWN, WALL, REMOVE, DOORWAY = range(len(MAPPINGS))


def prop(name, value):
    return f"<Property><Name>{name}</Name><Value>{value}</Value></Property>"


class Layer:
    def __init__(self, name, element="TileLayer", depth=0.0, portal="", deck="", tileset="drifter",
                 size=(0, 0), offset=(0, 0)):
        self.name, self.element, self.depth, self.portal, self.deck = name, element, depth, portal, deck
        self.tileset, self.size, self.offset = tileset, size, offset
        self.rows = [[EMPTY] * size[0] for _ in range(size[1])]
        self.entities = []

    def xml(self):
        properties = ""
        if self.portal:
            properties += prop("Portal", self.portal)
        if self.deck:
            properties += prop("Deck", self.deck)
        parts = [f"<{self.element}>", f"<Name>{self.name}</Name>", f"<Depth>{self.depth}</Depth>",
                 f"<Properties>{properties}</Properties>"]
        if self.element == "TileLayer":
            w, h = self.size
            parts += [f"<Tileset>Tilesets/{self.tileset}.xml</Tileset>", f"<TileMapSize>{w} {h}</TileMapSize>",
                      "<TileSize>120 60</TileSize>", f"<TileOffset>{self.offset[0]} {self.offset[1]}</TileOffset>",
                      "<TileMappings>" + "".join(f'<Mapping Name="{m}"/>' for m in MAPPINGS) + "</TileMappings>",
                      "<Tiles>" + "".join("<Row>" + " ".join(map(str, row)) + "</Row>" for row in self.rows)
                      + "</Tiles>"]
        parts.append("<Entities>" + "".join(self.entities) + "</Entities>")
        parts.append(f"</{self.element}>")
        return "\n      ".join(parts)


def shell(w, h):
    """The main layer of a room of w x h compartments: a solid outline and a floor above the bottom row."""
    layer = Layer("Main", size=(3 * w + 1, 3 * h + 1))
    width, height = layer.size
    for y in range(height):
        for x in range(width):
            if x in (0, width - 1) or y in (0, height - 1):
                layer.rows[y][x] = SOLID
    for x in range(1, width - 1):
        layer.rows[height - 1][x] = FLOOR
    return layer


def custom(id_, name, definition, x, y, props=()):
    extra = "".join(prop(k, v) for k, v in props)
    return (f"<CustomEntity><Id>{id_}</Id><Name>{name}</Name><Definition>{definition}</Definition>"
            f"<Position>{x} {y}</Position>{extra}</CustomEntity>")


def zone(id_, name, x, y, w, h):
    return (f"<ShapeEntity><Id>{id_}</Id><Name>{name}</Name><Position>{x} {y}</Position>"
            f"<Shape>Rectangle</Shape><ShapeDataValue>{w} {h}</ShapeDataValue></ShapeEntity>")


def door_opening(name, portal, x, y, height, door="door"):
    """A portal layer opening the wall where a door stands, with the door on its bottom tile: it comes only
    when a room joins through the portal. Entity positions are in the patch's pixels, as in every layer."""
    layer = Layer(name, portal=portal, size=(1, height), offset=(x, y))
    layer.rows = [[DOORWAY] for _ in range(height)]
    if door:
        layer.entities.append(custom(20 + int(portal, 36), name.lower(), door, x * 120 + 60, (y + height) * 60 - 30))
    return layer


def hatch_opening(name, portal, x, y, ladder=0):
    """A portal layer opening the floor or ceiling of a room at tile (x + 1, y), with a hatch in it and
    `ladder` ladder tiles below it, which come only with the hatch."""
    layer = Layer(name, portal=portal, size=(2, 1 + ladder), offset=(x, y))
    layer.rows = [[EMPTY, DOORWAY]] + [[EMPTY, LADDER] for _ in range(ladder)]
    layer.entities.append(custom(30 + int(portal, 36), name.lower(), "hatch", x * 120 + 180, y * 60 + 30))
    return layer


def patch(name, room, layers, environment="corridor"):
    body = "\n    ".join(layer.xml() for layer in layers)
    return (f"<Area>\n  <Name>{name}</Name>\n  <Properties>{prop('Room', room)}{prop('Environment', environment)}"
            f"</Properties>\n  <Layers>\n    {body}\n  </Layers>\n</Area>")


def patchset(name, patches):
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            "<!-- Sample patch set written by scripts/content/make_level_data.py. -->\n"
            f"<Patchset>\n<Name>{name}</Name>\n<Areas>\n" + "\n".join(patches) + "\n</Areas>\n</Patchset>\n")


def side_doors(w, h, left="1", right="2"):
    y = 3 * h - 2
    return [door_opening("DoorLeft", left, 0, y, 2), door_opening("DoorRight", right, 3 * w, y, 2)]


def with_room_info(main, room, extra=(), props=()):
    """The room's marker stands on the first open tile; the fill spreads from there."""
    main.entities.append(custom(1, "info", "room_info", 180, 90, [("Room", room), *props]))
    main.entities.extend(extra)
    return main


def cabin_patches():
    first = with_room_info(shell(1, 1), "cabin", [custom(4, "seat", "crew_position", 240, 150)])
    second = with_room_info(shell(1, 1), "cabin")
    second.rows[2][1] = SLOPE_UP
    second.rows[2][2] = SLOPE_DOWN
    light = Layer("Light", element="EntityLayer", depth=-1.0)
    light.entities.append('<TextureEntity><Position>180 90</Position><Origin>0 0 0.5 0.5</Origin>'
                          '<Size>128 64</Size><AssetName>Textures\\Lights\\cone.png</AssetName></TextureEntity>')
    wip = with_room_info(shell(1, 1), "cabin")
    return [patch("cabin_a", "cabin", side_doors(1, 1) + [first]),
            patch("cabin_b", "cabin", side_doors(1, 1) + [light, second], environment="engine_room"),
            patch("wip_cabin_c", "cabin", side_doors(1, 1) + [wip])]


def bay_patches():
    first = with_room_info(shell(2, 1), "bay", [zone(5, "objective", 240, 60, 360, 120)])
    first.entities.append(custom(6, "objective_zone", "objective_zone", 360, 120))
    background = Layer("Background", depth=1.0, size=(7, 4))
    background.rows = [[WALL] * 7 for _ in range(4)]
    second = with_room_info(shell(2, 1), "bay")
    return [patch("bay_a", "bay", side_doors(2, 1) + [background, first]),
            patch("bay_b", "bay", side_doors(2, 1) + [second])]


def ladder_room(room, props=()):
    """The main layer of a room one compartment wide and two high: a ladder from its ceiling to its floor
    and a ledge at the upper doors."""
    main = with_room_info(shell(1, 2), room, [custom(2, "ladder", "ladder", 300, 240)], props)
    for y in range(1, 6):
        main.rows[y][2] = LADDER
    main.rows[3][1] = FLOOR
    return main


def two_level_doors():
    return [door_opening("DoorLowerLeft", "1", 0, 4, 2), door_opening("DoorLowerRight", "2", 3, 4, 2),
            door_opening("DoorUpperLeft", "3", 0, 1, 2), door_opening("DoorUpperRight", "4", 3, 1, 2)]


def shaft_patches():
    """A ladder from the hatch in the ceiling to the one in the floor."""
    return [patch(f"shaft_{suffix}", "shaft",
                  [hatch_opening("HatchTop", "a", 1, 0), hatch_opening("HatchBottom", "b", 1, 6)]
                  + two_level_doors() + [ladder_room("shaft", props)], environment="engine_room")
            for suffix, props in (("a", []), ("b", [("OpenDoors", "1")]))]


def companionway_patches():
    """The shaft's shape without hatches, for a connector between rooms on two levels beside it."""
    return [patch(f"companionway_{suffix}", "companionway",
                  two_level_doors() + [ladder_room("companionway", props)])
            for suffix, props in (("a", [("OpenDoors", "1")]), ("b", []))]


def mess_patches():
    """A room between decks: a hatch over its left half with a ladder down to the floor, one in the floor
    of its right half."""
    patches = []
    for suffix, props in (("a", [("OpenDoors", "2")]), ("b", [])):
        guard = [custom(4, "guard", "pirate_placeholder", 480, 150)] if suffix == "a" else []
        main = with_room_info(shell(2, 1), "mess", guard, props)
        ceiling = hatch_opening("HatchCeiling", "k", 1, 0, ladder=2)
        floor = hatch_opening("HatchFloor", "h", 4, 3)
        patches.append(patch(f"mess_{suffix}", "mess", side_doors(2, 1) + [ceiling, floor, main]))
    return patches


def hall_patches():
    # Flyers keep out of the hall's upper part.
    main = with_room_info(shell(2, 2), "hall", [zone(30, "NoFlyZone", 120, 60, 600, 180),
                                                custom(8, "guard", "pirate_placeholder", 360, 330)])
    main.entities.append('<RigidCharacterEntity><Position>420 300</Position>'
                         '<RigidCharacter>Characters\\Props\\console</RigidCharacter>'
                         '<Animation>Blink</Animation><TimeScale>0.5</TimeScale></RigidCharacterEntity>')
    top = Layer("Skylight", portal="a+b", size=(6, 1), offset=(0, 0))
    deck = Layer("Loot", element="EntityLayer", depth=0.5, deck="hall_loot")
    deck.entities.append(custom(7, "crate", "loot_crate", 300, 330))
    left = door_opening("DoorLeft", "1", 0, 4, 2)
    right = door_opening("DoorRight", "2", 6, 4, 2)
    second = with_room_info(shell(2, 2), "hall")
    return [patch("hall_a", "hall", [top, left, right, deck, main]),
            patch("hall_b", "hall", [Layer("Skylight", portal="a+b", size=(6, 1)), door_opening("DoorLeft", "1", 0, 4, 2),
                                     door_opening("DoorRight", "2", 6, 4, 2), second])]


def corridor_patches():
    patches = []
    for suffix in "abc":
        main = with_room_info(shell(3, 1), "corridor")
        if suffix == "c":
            script = Layer("Script", element="EntityLayer", depth=0.25)
            script.entities.append(custom(40, "proxy", "player_proxy", 0, 0))
            script.entities.append(
                "<ScriptEntity><Id>41</Id><Name>on_enter</Name><Definition>TriggerZone</Definition>"
                "<Area>120 60 240 120</Area><Connections><Connection><SourceContact>Entered</SourceContact>"
                "<TargetContact>Activator</TargetContact><TargetId>40</TargetId></Connection></Connections>"
                + prop("Once", "true") + "</ScriptEntity>")
            layers = side_doors(3, 1, "1", "2") + [script, main]
        else:
            layers = side_doors(3, 1, "1", "2") + [main]
        patches.append(patch(f"corridor_{suffix}", "corridor", layers))
    return patches


def airlock_patches():
    """The start room: the player's ship docks on its left at the exit, the ship goes on to the right."""
    patches = []
    for suffix in "ab":
        exit_marker = custom(5, "exit", "exit", 180, 150)
        main = with_room_info(shell(1, 1), "airlock",
                              [custom(4, "guard", "pirate_placeholder", 240, 150), exit_marker]
                              if suffix == "a" else [exit_marker])
        patches.append(patch(f"airlock_{suffix}", "airlock",
                             [door_opening("Dock", "3", 0, 1, 2),
                              door_opening("DoorRight", "2", 3, 1, 2), main]))
    return patches


def scout_airlock_patches():
    """The first mission's start room: an airlock whose scout is a forced spawn one tile from the exit, so
    the crew meets it as soon as it boards, and a supply crate on the exit, which a crew member's walk into
    the wreck picks up."""
    patches = []
    for suffix, environment in (("a", "corridor"), ("b", "engine_room")):
        main = with_room_info(shell(1, 1), "scout_airlock", [
            custom(4, "scout", "pirate_scout", 300, 150, [("ForceSpawn", "true")]),
            custom(5, "exit", "exit", 180, 150), custom(6, "crate", "supply_cache", 180, 150)])
        patches.append(patch(f"scout_airlock_{suffix}", "scout_airlock",
                             [door_opening("Dock", "3", 0, 1, 2), door_opening("DoorRight", "2", 3, 1, 2), main],
                             environment=environment))
    return patches


def filler_patches():
    return [patch(f"filler_{suffix}", "filler", [shell(1, 1)]) for suffix in "ab"]


def player_ship_patches():
    main = with_room_info(shell(2, 1), "player_ship", [
        custom(10, "start_1", "player_start", 240, 150),
        custom(11, "start_2", "player_start", 360, 150),
        custom(12, "exit", "exit", 600, 150)])
    return [patch("player_ship_a", "player_ship", [door_opening("Dock", "1", 6, 1, 2, door=""), main]),
            patch("player_ship_b", "player_ship",
                  [door_opening("Dock", "1", 6, 1, 2, door=""), with_room_info(shell(2, 1), "player_ship")])]


def whole_ship():
    """One patch that is a whole ship, for the one-patch road: no template, one big main layer, split into
    two rooms by a wall with a door at its foot."""
    main = shell(6, 2)
    for y in range(1, 4):
        main.rows[y][9] = SOLID
    main.entities += [custom(1, "info", "room_info", 180, 90), custom(2, "start", "player_start", 240, 270),
                      custom(3, "exit", "exit", 1800, 270), custom(4, "guard", "crew_position", 1200, 270),
                      custom(5, "bar_info", "room_info", 1500, 90, [("Environment", "engine_room")]),
                      custom(6, "door", "door", 1140, 330),
                      # The bar's two counters, selling the encounter's master loot in this order.
                      custom(7, "shop_bowler", "shop_counter", 1440, 270),
                      custom(8, "shop_reward", "shop_counter", 1620, 270)]
    return patchset("sample_ship", [patch("whole_ship", "", [main])])


def player_ships():
    """The player's ship "cutter": two decks joined by a ladder, docking on the right at its exit, with the
    navigation console that opens the space map. The console stands at its tile's anchor, the middle of the
    floor, so that every point of its tile names it. The ladder rises through the upper deck's floor; its
    top is the upper deck's place to stand over the shaft. A docked ship's exit lies on the column right of
    this exit, so the lower deck's wall is open there: the crew walks and shoots through it."""
    main = shell(4, 2)
    for x in range(1, 12):
        main.rows[3][x] = FLOOR
    main.rows[2][10] = LADDER_TOP
    main.rows[3][10] = main.rows[4][10] = main.rows[5][10] = LADDER
    main.rows[4][12] = main.rows[5][12] = DOORWAY
    main.entities += [custom(1, "info", "room_info", 180, 90), custom(2, "start", "player_start", 240, 330),
                      custom(3, "exit", "exit", 1380, 330),
                      custom(4, "bridge", "crew_position", 360, 150, [("Priority", "2")]),
                      custom(5, "galley", "crew_position", 600, 150),
                      custom(6, "helm", "crew_position", 840, 150, [("CrewName", "bosun")]),
                      custom(7, "console", "map_console", 1140, 360)]
    return patchset("player_ships", [patch("cutter", "", [main], environment="engine_room")])


def evac_ships():
    """The evacuation ship "evac_small": one room, docking on the left at its exit."""
    main = shell(2, 1)
    main.entities += [custom(1, "info", "room_info", 180, 90), custom(2, "start", "player_start", 480, 150),
                      custom(3, "exit", "exit", 180, 150)]
    return patchset("evac_ships", [patch("evac_small", "", [main])])


def main():
    bundle = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "content/Bundle"
    (bundle.parent / "Art").mkdir(parents=True, exist_ok=True)
    (bundle.parent / "Art" / "tiles.txt").write_text(tile_art())
    for name in TILESETS:
        (bundle / "Tilesets").mkdir(parents=True, exist_ok=True)
        (bundle / "Tilesets" / f"{name}.xml").write_text(tileset(name))
    sample = bundle / "Patchsets" / "sample"
    sample.mkdir(parents=True, exist_ok=True)
    sets = {"cabins": cabin_patches() + filler_patches() + airlock_patches() + scout_airlock_patches(), "bays": bay_patches(),
            "decks": shaft_patches() + mess_patches() + companionway_patches(),
            "halls": hall_patches() + corridor_patches(), "player_ship": player_ship_patches()}
    for name, patches in sets.items():
        (sample / f"{name}.le").write_text(patchset(name, patches))
    ships = bundle / "Patchsets" / "ships"
    ships.mkdir(parents=True, exist_ok=True)
    (ships / "sample_ship.le").write_text(whole_ship())
    (bundle / "Patchsets" / "player_ships.le").write_text(player_ships())
    (bundle / "Patchsets" / "evac_ships.le").write_text(evac_ships())


if __name__ == "__main__":
    main()
