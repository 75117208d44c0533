#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_ifl into corpus/: disk lists and label files, small and readable here.

    python3 fuzz/ifl/make_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def field(text, size):
    """Text bytes in a field of the given size, zero-padded; as long as the field: no terminator."""
    data = text.encode("cp1250")[:size]
    return data + b"\0" * (size - len(data))


def header(count, set_number=7, owner="Firma s.r.o.", packed=0):
    return struct.pack("<h", 0) + field(owner, 82) + struct.pack("<hhhh", 0, count, set_number, packed)


def entry(name, directory=".", description="Popis", disk=0, size=100, medium=None):
    return (field(name, 17) + field(medium or name, 17) + field(directory, 17) + b"\0"
            + struct.pack("<Ih", size, disk) + field(description, 82))


SEEDS = {
    "list_good": header(3) + entry("VKD5.EXE", "EXE", "Hlavní program", 0, 123456, "VKD5.EX_")
    + entry("SYMBOLY.LIB", "LIB", "Knihovna značek", 1) + entry("README.TXT"),
    "list_empty": header(0),
    "list_short_header": header(2)[:50],
    "list_fewer_entries": header(3) + entry("A.DAT") + entry("B.DAT")[:70],
    "list_negative_count": header(-1) + entry("A.DAT"),
    "list_unterminated": header(1, owner="O" * 82) + entry("N" * 17, "D" * 17, "P" * 82, medium="M" * 17),
    "label_good": "DISK: 1\r\nDISK_SET: 7\r\nUSER:   Firma s.r.o.  \r\n".encode("cp1250"),
    "label_mismatch": "DISK: 2\nDISK_SET: 9\nUSER: FIRMA\n".encode("cp1250"),
    "label_unknown": "\n\tDisk: 1\nDISK:1\n".encode("cp1250"),
    "label_long_line": ("USER: " + "x" * 250 + "\nDISK: -65535\n").encode("cp1250"),
}

os.makedirs(os.path.join(HERE, "corpus"), exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, "corpus", name), "wb") as f:
        f.write(data)
