#!/usr/bin/env python3
"""Writes the sample level data of content/Bundle: the ten tile sets "Tilesets/<name>.xml", the patch-set
folder "Patchsets/sample/" (patches for the room templates of "Definitions/rooms.xml") and the whole-ship
patch set "Patchsets/ships/sample_ship.le". Deterministic. Usage: make_level_data.py [BUNDLE_FOLDER]"""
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
    ("ladder_top", {"File": "ladder_top.png", "Special": "ladder", "Solid": "true"}),
    ("slope_floor_up", {"File": "slope_fu.png", "Slope": "FloorUp", "Solid": "true"}),
    ("slope_floor_down", {"File": "slope_fd.png", "Slope": "FloorDown", "Solid": "true"}),
    ("slope_ceiling_up", {"File": "slope_cu.png", "Slope": "CeilingUp", "Solid": "true"}),
    ("slope_ceiling_down", {"File": "slope_cd.png", "Slope": "CeilingDown", "Solid": "true"}),
    ("slope_crossing", {"Special": "slope_crossing"}),
    ("remove", {"Special": "remove"}),
    ("hole", {"File": "hole.png", "Special": "hole"}),
]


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


# Mapping indices of every sample tile layer.
MAPPINGS = ["", "solid", "floor", "ladder", "ladder_top", "slope_floor_up", "slope_floor_down", "wall"]
EMPTY, SOLID, FLOOR, LADDER, LADDER_TOP, SLOPE_UP, SLOPE_DOWN, WALL = range(len(MAPPINGS))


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


def door_opening(name, portal, x, y, height):
    """A portal layer clearing the wall where a door stands."""
    layer = Layer(name, portal=portal, size=(1, height), offset=(x, y))
    layer.rows = [[EMPTY] for _ in range(height)]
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


def with_room_info(main, room, w, h, extra=()):
    main.entities.append(custom(1, "info", "room_info", 60, 60, [("Room", room)]))
    floor_y = (3 * h) * 60 - 30
    main.entities.append(custom(2, "door_left", "door", 60, floor_y))
    main.entities.append(custom(3, "door_right", "door", (3 * w) * 120 - 60, floor_y))
    main.entities.extend(extra)
    return main


def cabin_patches():
    first = with_room_info(shell(1, 1), "cabin", 1, 1, [custom(4, "seat", "crew_position", 240, 150)])
    second = with_room_info(shell(1, 1), "cabin", 1, 1)
    second.rows[2][1] = SLOPE_UP
    second.rows[2][2] = SLOPE_DOWN
    light = Layer("Light", element="EntityLayer", depth=-1.0)
    light.entities.append('<TextureEntity><Position>180 90</Position><Origin>0 0 0.5 0.5</Origin>'
                          '<Size>128 64</Size><AssetName>Textures\\Lights\\cone.png</AssetName></TextureEntity>')
    wip = with_room_info(shell(1, 1), "cabin", 1, 1)
    return [patch("cabin_a", "cabin", side_doors(1, 1) + [first]),
            patch("cabin_b", "cabin", side_doors(1, 1) + [light, second], environment="engine_room"),
            patch("wip_cabin_c", "cabin", side_doors(1, 1) + [wip])]


def bay_patches():
    first = with_room_info(shell(2, 1), "bay", 2, 1, [zone(5, "objective", 240, 60, 360, 120)])
    first.entities.append(custom(6, "objective_zone", "objective_zone", 360, 120))
    background = Layer("Background", depth=1.0, size=(7, 4))
    background.rows = [[WALL] * 7 for _ in range(4)]
    second = with_room_info(shell(2, 1), "bay", 2, 1)
    return [patch("bay_a", "bay", side_doors(2, 1) + [background, first]),
            patch("bay_b", "bay", side_doors(2, 1) + [second])]


def shaft_patches():
    patches = []
    for suffix in "ab":
        main = shell(1, 2)
        for y in range(1, 6):
            main.rows[y][2] = LADDER
        main.rows[3][1] = LADDER_TOP
        main.rows[3][3] = LADDER_TOP
        main.entities.append(custom(1, "info", "room_info", 60, 60, [("Room", "shaft")]))
        main.entities.append(custom(2, "ladder", "ladder", 300, 240))
        top = Layer("HatchTop", portal="a", size=(2, 1), offset=(1, 0))
        bottom = Layer("HatchBottom", portal="b", size=(2, 1), offset=(1, 6))
        patches.append(patch(f"shaft_{suffix}", "shaft", [top, bottom, main]))
    return patches


def hall_patches():
    main = with_room_info(shell(2, 2), "hall", 2, 2)
    main.entities.append('<RigidCharacterEntity><Position>420 300</Position>'
                         '<RigidCharacter>Characters\\Props\\console</RigidCharacter>'
                         '<Animation>Blink</Animation><TimeScale>0.5</TimeScale></RigidCharacterEntity>')
    top = Layer("Skylight", portal="a+b", size=(6, 1), offset=(0, 0))
    deck = Layer("Loot", element="EntityLayer", depth=0.5, deck="hall_loot")
    deck.entities.append(custom(7, "crate", "loot_crate", 300, 330))
    left = door_opening("DoorLeft", "1", 0, 4, 2)
    right = door_opening("DoorRight", "2", 6, 4, 2)
    second = with_room_info(shell(2, 2), "hall", 2, 2)
    return [patch("hall_a", "hall", [top, left, right, deck, main]),
            patch("hall_b", "hall", [Layer("Skylight", portal="a+b", size=(6, 1)), door_opening("DoorLeft", "1", 0, 4, 2),
                                     door_opening("DoorRight", "2", 6, 4, 2), second])]


def corridor_patches():
    patches = []
    for suffix in "abc":
        main = with_room_info(shell(3, 1), "corridor", 3, 1)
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


def filler_patches():
    return [patch(f"filler_{suffix}", "filler", [shell(1, 1)]) for suffix in "ab"]


def player_ship_patches():
    main = with_room_info(shell(2, 1), "player_ship", 2, 1, [
        custom(10, "start_1", "player_start", 240, 150),
        custom(11, "start_2", "player_start", 360, 150),
        custom(12, "exit", "exit", 600, 150)])
    return [patch("player_ship_a", "player_ship", [door_opening("Dock", "1", 0, 1, 2), main]),
            patch("player_ship_b", "player_ship",
                  [door_opening("Dock", "1", 0, 1, 2), with_room_info(shell(2, 1), "player_ship", 2, 1)])]


def whole_ship():
    """One patch that is a whole ship, for the one-patch road: no template, one big main layer."""
    main = shell(6, 2)
    main.entities += [custom(1, "info", "room_info", 60, 60), custom(2, "start", "player_start", 240, 270),
                      custom(3, "exit", "exit", 1800, 270), custom(4, "guard", "crew_position", 1200, 270)]
    return patchset("sample_ship", [patch("whole_ship", "", [main])])


def main():
    bundle = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "content/Bundle"
    for name in TILESETS:
        (bundle / "Tilesets").mkdir(parents=True, exist_ok=True)
        (bundle / "Tilesets" / f"{name}.xml").write_text(tileset(name))
    sample = bundle / "Patchsets" / "sample"
    sample.mkdir(parents=True, exist_ok=True)
    sets = {"cabins": cabin_patches() + filler_patches(), "bays": bay_patches() + shaft_patches(),
            "halls": hall_patches() + corridor_patches(), "player_ship": player_ship_patches()}
    for name, patches in sets.items():
        (sample / f"{name}.le").write_text(patchset(name, patches))
    ships = bundle / "Patchsets" / "ships"
    ships.mkdir(parents=True, exist_ok=True)
    (ships / "sample_ship.le").write_text(whole_ship())


if __name__ == "__main__":
    main()
