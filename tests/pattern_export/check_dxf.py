"""Reads an exported DXF with ezdxf and checks it against what the test expects.

usage: check_dxf.py pieces FILE EXPECTED.json TOLERANCE
       check_dxf.py curves FILE EXPECTED.json

pieces: EXPECTED maps each piece name to [area, min x, min y, max x, max y]
(millimetres, y up); every block but the two spaces must be one of them,
hold exactly one closed boundary polyline on layer 1 whose area lies within
TOLERANCE times its perimeter and whose extents lie within TOLERANCE, and
be inserted once in model space. curves: EXPECTED maps entity types (LINE,
ARC, SPLINE) to their counts in model space. Both: the header says
millimetres. Prints what differs and exits 1; exits 0 when all agree.
"""
import json
import sys

import ezdxf


def polygon_area(points):
    twice = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        twice += x0 * y1 - x1 * y0
    return abs(twice) / 2


def perimeter(points):
    return sum(((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
               for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))


def check_pieces(doc, expected, tolerance, faults):
    blocks = [b for b in doc.blocks if not b.name.startswith("*")]
    if sorted(b.name for b in blocks) != sorted(expected):
        faults.append(f"blocks {sorted(b.name for b in blocks)}, expected {sorted(expected)}")
    inserts = [e.dxf.name for e in doc.modelspace().query("INSERT")]
    for block in blocks:
        if inserts.count(block.name) != 1:
            faults.append(f"{block.name}: inserted {inserts.count(block.name)} times")
        boundaries = [e for e in block if e.dxf.layer == "1" and e.dxftype() == "LWPOLYLINE"]
        if len(boundaries) != 1 or not boundaries[0].closed:
            faults.append(f"{block.name}: {len(boundaries)} boundaries, closed: "
                          f"{[b.closed for b in boundaries]}")
            continue
        if block.name not in expected:
            continue
        points = [(p[0], p[1]) for p in boundaries[0].get_points("xy")]
        area, *box = expected[block.name]
        got = polygon_area(points)
        if abs(got - area) > tolerance * perimeter(points):
            faults.append(f"{block.name}: area {got:.4f}, expected {area:.4f}")
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for what, value, want in zip(("min x", "min y", "max x", "max y"),
                                     (min(xs), min(ys), max(xs), max(ys)), box):
            if abs(value - want) > tolerance:
                faults.append(f"{block.name}: {what} {value:.4f}, expected {want:.4f}")


def check_curves(doc, expected, faults):
    for kind, count in expected.items():
        got = len(doc.modelspace().query(kind))
        if got != count:
            faults.append(f"{got} {kind} entities, expected {count}")


def main():
    layout, path, expected_path = sys.argv[1:4]
    expected = json.load(open(expected_path))
    doc = ezdxf.readfile(path)
    faults = []
    if doc.header.get("$INSUNITS") != 4:
        faults.append(f"$INSUNITS {doc.header.get('$INSUNITS')}, expected 4 (millimetres)")
    auditor = doc.audit()
    if auditor.has_errors:
        faults.append(f"audit errors: {[str(e) for e in auditor.errors]}")
    if layout == "pieces":
        check_pieces(doc, expected, float(sys.argv[4]), faults)
    else:
        check_curves(doc, expected, faults)
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


main()
