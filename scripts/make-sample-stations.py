#!/usr/bin/env python3
"""Writes sample/qtx.dat: a small station file of made-up members, so that a first start has a net
to log. Fields: call 6, name 15, birthday 5, status 11, city 25, last check-in 10 (72 bytes each),
then the end marker."""
import pathlib

STATIONS = [
    ("W7QX", "ELLEN", "3-14", "SUN", "CORVALLIS OR"),
    ("K7RBM", "ROB", "11-2", "MON", "ALBANY OR"),
    ("N7TGD", "TED", "", "TUE", "PHILOMATH OR"),
    ("KB7WLF", "WALT", "7-4", "WED", "LEBANON OR"),
    ("KE7AAN", "ANNA", "1-30", "THURSDAY", "MONMOUTH OR"),
    ("W7FRD", "FRED", "", "FRI", "DALLAS OR"),
    ("AC7SA", "SALLY", "9-9", "SAT", "INDEPENDENCE OR"),
    ("K7ABC", "BOB", "", "", "SALEM OR"),
    ("K7ABD", "DAVE", "5-21", "", "JEFFERSON OR"),
    ("W7CAB", "CARL", "", "", "SWEET HOME OR"),
    ("N7Q", "QUINN", "12-12", "", "BROWNSVILLE OR"),
    ("KD7MX", "MAX", "", "", "HARRISBURG OR"),
]
WIDTHS = (6, 15, 5, 11, 25, 10)


def record(fields):
    out = b""
    for value, width in zip(fields, WIDTHS):
        out += value.encode("cp1252")[:width].ljust(width, b" ")
    assert len(out) == 72
    return out


data = b"".join(record(s + ("",)) for s in STATIONS) + record(("**EOF*", "", "", "", "", ""))
target = pathlib.Path(__file__).resolve().parent.parent / "sample" / "qtx.dat"
target.write_bytes(data)
print(f"wrote {target} ({len(STATIONS)} stations)")
