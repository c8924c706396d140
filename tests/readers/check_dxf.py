#!/usr/bin/python3
"""Reads a DXF file with ezdxf (an independent DXF library) and checks it against what the
drawing holds: no audit errors, nothing that recover had to fix, the layer and line-type
tables, the entity counts per layer (a dimension's entities counted in its block), every text as
a CAD program shows it, and the dimensions as DIMENSION entities with their measured values.

Usage: check_dxf.py FILE.dxf EXPECTED.json
"""
import json
import sys
from collections import Counter

import ezdxf
from ezdxf import recover
from ezdxf.tools.text import plain_text

def shown(text):
    """A TEXT value as CAD shows it. ezdxf's plain_text decodes %%c, %%d and %%p but not
    "%%%", the code AutoCAD documents for one percent sign in a TEXT entity."""
    return "%".join(plain_text(part) for part in text.split("%%%"))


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
    # The extents hold the drawing with a margin, so that CAD's zoom to them clips no text.
    ext = list(doc.header["$EXTMIN"])[:2] + list(doc.header["$EXTMAX"])[:2]
    lo, hi = exp["extents"][:2], exp["extents"][2:]
    m = exp["margin"]
    if not (ext[0] <= lo[0] - m and ext[1] <= lo[1] - m and ext[2] >= hi[0] + m and ext[3] >= hi[1] + m):
        problems.append(f"extents {ext} do not hold {exp['extents']} with a margin of {m}")

    # Only the layers used, each with its colour; main bars and mesh apart.
    layers = {l.dxf.name: (l.dxf.color, l.dxf.linetype) for l in doc.layers}
    expected = {name: (colour, ltype) for name, colour, ltype in exp["layers"]}
    expected["0"] = (7, "CONTINUOUS")
    got = {k: v for k, v in layers.items() if k != "Defpoints"}  # ezdxf adds Defpoints itself
    if got != expected:
        problems.append(f"layers {got}, expected {expected}")
    for main, mesh in (("ARM_GLAVNA", "ARMATURA"), ("PRESJEK_GLAVNA", "PRESJEK_ARMATURA")):
        if main in layers and mesh in layers and layers[main][0] == layers[mesh][0]:
            problems.append(f"{main} and {mesh} share colour {layers[main][0]}")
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
    dims = [e for e in msp if e.dxftype() == "DIMENSION"]
    # The entities as drawn: a dimension stands for the entities of its block.
    drawn = []
    for e in msp:
        if e.dxftype() == "DIMENSION":
            block = doc.blocks.get(e.dxf.geometry)
            if block is None:
                problems.append(f"dimension without its block {e.dxf.geometry}")
                continue
            drawn += list(block)
        else:
            drawn.append(e)
    got_dims = [[round(d.get_measurement(), 4), shown(d.dxf.text)] for d in dims]
    want_dims = [[round(v, 4), t] for v, t in exp["dims"]]
    if got_dims != want_dims:
        problems.append(f"dimensions {got_dims[:5]}, expected {want_dims[:5]}")
    counts = Counter(f"{e.dxf.layer}|{e.dxftype()}" for e in drawn)
    if counts != Counter(exp["counts"]):
        problems.append(f"entity counts {dict(counts)}, expected {exp['counts']}")
    dashed_count = sum(1 for e in drawn if e.dxf.get("linetype", "BYLAYER") == "DASHED")
    if dashed_count != exp["dashed"]:
        problems.append(f"{dashed_count} dashed entities, expected {exp['dashed']}")
    texts = [shown(e.dxf.text) for e in drawn if e.dxftype() == "TEXT"]
    if texts != exp["texts"]:
        diff = [(a, b) for a, b in zip(texts, exp["texts"]) if a != b][:5]
        problems.append(f"texts differ ({len(texts)} vs {len(exp['texts'])}): {diff}")
    # Texts drawn in red whatever their layer's colour (AutoCAD colour index 1).
    red = [e.plain_text() for e in drawn if e.dxftype() == "TEXT" and e.dxf.get("color", 256) == 1]
    if red != exp.get("red", []):
        problems.append(f"red texts {red}, expected {exp.get('red', [])}")

    if problems:
        print(f"{path}: {len(problems)} problem(s)")
        for p in problems[:20]:
            print("  " + p)
        return 1
    print(f"{path}: {sum(counts.values())} entities on {len({k.split('|')[0] for k in counts})} layers, "
          f"{len(texts)} texts, {len(dims)} dimensions, clean audit")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
