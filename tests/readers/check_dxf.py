#!/usr/bin/python3
"""Reads a DXF file with ezdxf (an independent DXF library) and checks it against what the
drawing holds: no audit errors, nothing that recover had to fix, the layer and line-type
tables, the entity counts per layer and every text as a CAD program shows it.

Usage: check_dxf.py FILE.dxf EXPECTED.json
"""
import json
import sys
from collections import Counter

import ezdxf
from ezdxf import recover

LAYERS = [("0", 7, "CONTINUOUS"), ("KONTURA", 7, "CONTINUOUS"), ("ARMATURA", 1, "CONTINUOUS"),
          ("ARM_GLAVNA", 1, "CONTINUOUS"), ("KOTE", 3, "CONTINUOUS"), ("TEKST", 7, "CONTINUOUS"),
          ("OSI", 4, "DASHED"), ("SRAFURA", 8, "CONTINUOUS"), ("MODEL", 5, "CONTINUOUS"),
          ("DIJAGRAM", 6, "CONTINUOUS"), ("OPTERECENJE", 30, "CONTINUOUS"), ("ISKAZ", 7, "CONTINUOUS")]


def main(path, expected_path):
    with open(expected_path, encoding="utf-8") as f:
        exp = json.load(f)
    problems = []

    doc, auditor = recover.readfile(path)
    if auditor.has_errors:
        problems += [f"recover error: {e.message}" for e in auditor.errors]
    if auditor.has_fixes:
        problems += [f"recover had to fix: {e.message}" for e in auditor.fixes]
    strict = ezdxf.readfile(path)  # raises on a structurally broken file
    audit = strict.audit()
    problems += [f"audit error: {e.message}" for e in audit.errors]
    problems += [f"audit fix: {e.message}" for e in audit.fixes]

    if doc.dxfversion != "AC1009":
        problems.append(f"version {doc.dxfversion}")
    if doc.encoding != "cp1250":
        problems.append(f"encoding {doc.encoding}")
    if abs(doc.header["$LTSCALE"] - exp["scale"]) > 1e-9:
        problems.append(f"$LTSCALE {doc.header['$LTSCALE']}")
    ext = list(doc.header["$EXTMIN"])[:2] + list(doc.header["$EXTMAX"])[:2]
    if any(abs(a - b) > 1e-4 for a, b in zip(ext, exp["extents"])):
        problems.append(f"extents {ext}, expected {exp['extents']}")

    layers = {l.dxf.name: (l.dxf.color, l.dxf.linetype) for l in doc.layers}
    for name, colour, ltype in LAYERS:
        if layers.get(name) != (colour, ltype):
            problems.append(f"layer {name}: {layers.get(name)}, expected {(colour, ltype)}")
    extra = set(layers) - {n for n, _, _ in LAYERS} - {"Defpoints"}  # ezdxf adds Defpoints itself
    if extra:
        problems.append(f"unexpected layers {sorted(extra)}")
    ltypes = {lt.dxf.name.upper(): lt for lt in doc.linetypes}
    if "CONTINUOUS" not in ltypes or "DASHED" not in ltypes:
        problems.append(f"line types {sorted(ltypes)}")
    else:
        pattern = [(t.code, t.value) for t in ltypes["DASHED"].pattern_tags.tags]
        if pattern != [(72, 65), (73, 2), (40, 7.5), (49, 5.0), (49, -2.5)]:
            problems.append(f"DASHED pattern {pattern}")
    if set(ltypes) - {"CONTINUOUS", "DASHED", "BYBLOCK", "BYLAYER"}:
        problems.append(f"unexpected line types {sorted(ltypes)}")

    msp = doc.modelspace()
    counts = Counter(f"{e.dxf.layer}|{e.dxftype()}" for e in msp)
    if counts != Counter(exp["counts"]):
        problems.append(f"entity counts {dict(counts)}, expected {exp['counts']}")
    dashed_count = sum(1 for e in msp if e.dxf.get("linetype", "BYLAYER") == "DASHED")
    if dashed_count != exp["dashed"]:
        problems.append(f"{dashed_count} dashed entities, expected {exp['dashed']}")
    texts = [e.plain_text() for e in msp if e.dxftype() == "TEXT"]
    if texts != exp["texts"]:
        diff = [(a, b) for a, b in zip(texts, exp["texts"]) if a != b][:5]
        problems.append(f"texts differ ({len(texts)} vs {len(exp['texts'])}): {diff}")
    # Texts drawn in red whatever their layer's colour (AutoCAD colour index 1).
    red = [e.plain_text() for e in msp if e.dxftype() == "TEXT" and e.dxf.get("color", 256) == 1]
    if red != exp.get("red", []):
        problems.append(f"red texts {red}, expected {exp.get('red', [])}")

    if problems:
        print(f"{path}: {len(problems)} problem(s)")
        for p in problems[:20]:
            print("  " + p)
        return 1
    print(f"{path}: {sum(counts.values())} entities on {len({k.split('|')[0] for k in counts})} layers, "
          f"{len(texts)} texts, clean audit")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
