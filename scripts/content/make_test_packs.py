#!/usr/bin/env python3
"""Writes the zip packs and ".z" files the file-index tests read, into tests/engine/foundation/data/packs/.

The packs are written field by field rather than with zipfile, so that the broken variants (mismatched
sizes, offsets past the end, unsafe names) can be made on purpose. The output is deterministic; commit it.
"""
import pathlib
import struct
import zlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "tests" / "engine" / "foundation" / "data" / "packs"

ACTORS = b'<Actors source="pack"/>\n'
WEAPONS = b'<Weapons source="pack"/>\n'
NOTES = b"stored notes\n"
MORE = b'<More source="pack"/>\n'
OVERRIDE = b'<Actors source="override"/>\n'
LOOSE_Z = b'<Actors source="z"/>\n' * 8


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


def entry(name, data=b"", method=8, **fields):
    """One entry; `fields` override what goes into the central directory."""
    return dict(name=name.encode() if isinstance(name, str) else name, data=data, method=method, **fields)


def write_pack(path, entries, comment=b""):
    body = bytearray()
    central = bytearray()
    for e in entries:
        packed = deflate(e["data"]) if e["method"] == 8 and e.get("packed") is None else e.get("packed", e["data"])
        offset = len(body)
        crc = zlib.crc32(e["data"])
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, e["method"], 0, 0, crc, len(packed),
                            len(e["data"]), len(e["name"]), 0)
        body += e["name"] + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, e.get("version", 20), e.get("flags", 0),
                               e.get("cd_method", e["method"]), 0, 0, crc,
                               e.get("compressed_size", len(packed)), e.get("uncompressed_size", len(e["data"])),
                               len(e["name"]), 0, 0, 0, 0, 0, e.get("local_offset", offset))
        central += e["name"]
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(body),
                      len(comment))
    (OUT / path).write_bytes(bytes(body + central + end + comment))


def write_z(path, data, cut=0):
    block = struct.pack("<I", len(data)) + zlib.compress(data, 9)
    (OUT / path).write_bytes(block[:len(block) - cut])


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_pack("good.vpak", [
        entry("Definitions/", method=0),
        entry("Definitions/actors.xml", ACTORS),
        entry("Definitions/notes.txt", NOTES, method=0),
        entry("Definitions/Extra/more.xml", MORE),
        entry("Definitions/weapons.xml", WEAPONS),
        entry("Definitions/empty.xml", b""),
    ])
    write_pack("override.vpak", [entry("Definitions/actors.xml", OVERRIDE)])
    write_pack("empty.vpak", [])
    # Each of these breaks a rule of the whole pack: nothing of it may be mounted.
    write_pack("encrypted.vpak", [entry("ok.txt", NOTES), entry("secret.txt", NOTES, flags=1)])
    write_pack("method.vpak", [entry("ok.txt", NOTES), entry("bzip.txt", NOTES, method=0, cd_method=12)])
    write_pack("version.vpak", [entry("ok.txt", NOTES), entry("zip64.txt", NOTES, version=45)])
    write_pack("comment.vpak", [entry("ok.txt", NOTES)], comment=b"a trailing archive comment")
    write_pack("cut.vpak", [entry("ok.txt", NOTES)])
    (OUT / "cut.vpak").write_bytes((OUT / "cut.vpak").read_bytes()[10:])
    # Each bad entry is left out; the good ones around them stay.
    write_pack("badentries.vpak", [
        entry("ok.txt", NOTES),
        entry("mismatch.txt", NOTES, method=0, uncompressed_size=len(NOTES) + 2),
        entry("../evil.txt", NOTES),
        entry("Sub/../../evil.txt", NOTES),
        entry("Sub//double.txt", NOTES),
        entry("back\\slash.txt", NOTES),
        entry("c:drive.txt", NOTES),
        entry(b"bell\x07.txt", NOTES),
        entry(b"nul\x00.txt", NOTES),
        entry("pastend.txt", NOTES, local_offset=0x7FFFFFF0),
        entry("datapast.txt", NOTES, compressed_size=0x7FFFFFF0),
        entry("huge.bin", NOTES, uncompressed_size=70000000),
        entry("Sub/fine.txt", NOTES),
    ])
    write_pack("corrupt.vpak", [entry("broken.xml", ACTORS, packed=b"\xff\xff\xff\xff\xff\xff")])
    write_z("actors.xml.z", LOOSE_Z)
    write_z("broken.xml.z", LOOSE_Z, cut=6)


if __name__ == "__main__":
    main()
