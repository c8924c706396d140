// Reads an IFC file with web-ifc (an independent IFC parser and geometry kernel) and checks
// what a BIM program would see: the schema, the beam, every bar with tessellated geometry lying
// inside the concrete body.
// Usage: node check_ifc.mjs FILE [--bars N] --box L,B,H [--cover C] [--mass KG] [--mark TEXT]
//        [--project TEXT] [--person TEXT]
// With --cover, every bar's tessellated surface lies at least C inside every face; with --mass,
// the bars' lengths and diameters weigh what the schedule says (kg, steel of 7850 kg/m3).
import * as WebIFC from 'web-ifc';
import fs from 'node:fs';

const args = process.argv.slice(2);
const file = args[0];
const opt = {};
for (let i = 1; i < args.length; i += 2) opt[args[i].replace(/^--/, '')] = args[i + 1];
const [L, B, H] = opt.box.split(',').map(Number);
const errors = [];
const fail = (msg) => errors.push(msg);

const api = new WebIFC.IfcAPI();
await api.Init();
const model = api.OpenModel(new Uint8Array(fs.readFileSync(file)));
if (model < 0) {
  console.error(`${file}: web-ifc could not open the file`);
  process.exit(1);
}
const schema = api.GetModelSchema(model);
if (schema !== 'IFC2X3') fail(`schema ${schema}, expected IFC2X3`);

const ids = (type) => {
  const v = api.GetLineIDsWithType(model, type);
  const out = [];
  for (let i = 0; i < v.size(); i++) out.push(v.get(i));
  return out;
};
const beams = ids(WebIFC.IFCBEAM);
const bars = ids(WebIFC.IFCREINFORCINGBAR);
if (beams.length !== 1) fail(`${beams.length} IfcBeam, expected 1`);
if (opt.bars !== undefined && bars.length !== Number(opt.bars)) fail(`${bars.length} IfcReinforcingBar, expected ${opt.bars}`);
if (opt.mark !== undefined && beams.length === 1) {
  const beam = api.GetLine(model, beams[0]);
  if (beam.Name?.value !== opt.mark) fail(`beam name ${JSON.stringify(beam.Name?.value)}, expected ${JSON.stringify(opt.mark)}`);
  if (beam.Tag?.value !== opt.mark) fail(`beam tag ${JSON.stringify(beam.Tag?.value)}`);
}

// The project's name and the owner history's person, when the beam file named them.
if (opt.project !== undefined) {
  const projects = ids(WebIFC.IFCPROJECT);
  const name = projects.length === 1 ? api.GetLine(model, projects[0]).Name?.value : undefined;
  if (name !== opt.project) fail(`project name ${JSON.stringify(name)}, expected ${JSON.stringify(opt.project)}`);
}
if (opt.person !== undefined) {
  const names = ids(WebIFC.IFCPERSON).map((id) => api.GetLine(model, id).FamilyName?.value);
  if (!names.includes(opt.person)) fail(`people ${JSON.stringify(names)}, expected ${JSON.stringify(opt.person)}`);
}

// Bounding boxes of the tessellated geometry, back in the file's axes (web-ifc turns z up into
// y up: its (x, y, z) is the file's (x, z, -y)), in the file's units (millimetres).
const boxes = new Map();
api.StreamAllMeshes(model, (mesh) => {
  const box = { min: [Infinity, Infinity, Infinity], max: [-Infinity, -Infinity, -Infinity], triangles: 0 };
  for (let g = 0; g < mesh.geometries.size(); g++) {
    const placed = mesh.geometries.get(g);
    const geom = api.GetGeometry(model, placed.geometryExpressID);
    const v = api.GetVertexArray(geom.GetVertexData(), geom.GetVertexDataSize());
    const idx = api.GetIndexArray(geom.GetIndexData(), geom.GetIndexDataSize());
    box.triangles += idx.length / 3;
    const m = placed.flatTransformation;
    for (let k = 0; k < v.length; k += 6) {
      const x = v[k], y = v[k + 1], z = v[k + 2];
      const wx = m[0] * x + m[4] * y + m[8] * z + m[12];
      const wy = m[1] * x + m[5] * y + m[9] * z + m[13];
      const wz = m[2] * x + m[6] * y + m[10] * z + m[14];
      const p = [wx, -wz, wy];
      for (let a = 0; a < 3; a++) {
        box.min[a] = Math.min(box.min[a], p[a]);
        box.max[a] = Math.max(box.max[a], p[a]);
      }
    }
    geom.delete();
  }
  boxes.set(mesh.expressID, box);
}, false);

const fmt = (b) => `[${b.min.map((x) => x.toFixed(2))}]-[${b.max.map((x) => x.toFixed(2))}]`;
const concrete = [L, B, H];
for (const id of beams) {
  const b = boxes.get(id);
  if (!b || b.triangles === 0) { fail(`beam #${id} has no geometry`); continue; }
  for (let a = 0; a < 3; a++) {
    if (Math.abs(b.min[a]) > 0.01 || Math.abs(b.max[a] - concrete[a]) > 0.01) {
      fail(`beam #${id} box ${fmt(b)} is not [0,0,0]-[${concrete}]`);
      break;
    }
  }
}
// The project units as a BIM program applies them: metres per length unit, square metres per
// area unit (an SI prefix scales the base unit, so it counts squared for an area).
const prefixes = { MILLI: 1e-3, CENTI: 1e-2, DECI: 1e-1, KILO: 1e3 };
const unitScale = {};
for (const id of ids(WebIFC.IFCSIUNIT)) {
  const u = api.GetLine(model, id);
  const p = u.Prefix ? prefixes[u.Prefix.value] ?? NaN : 1;
  unitScale[u.UnitType.value] = u.Name.value === 'SQUARE_METRE' ? p * p : p;
}
const toMetre = unitScale.LENGTHUNIT, toSquareMetre = unitScale.AREAUNIT;
if (!(toMetre > 0) || !(toSquareMetre > 0)) fail(`length or area unit missing: ${JSON.stringify(unitScale)}`);

let checked = 0;
let mass = 0;
for (const id of bars) {
  const b = boxes.get(id);
  if (!b || b.triangles === 0) { fail(`bar #${id} has no geometry`); continue; }
  const bar = api.GetLine(model, id);
  const r = bar.NominalDiameter.value / 2;
  // The cross-section, read in the area unit, is the disc of the nominal diameter (the file
  // rounds it to two decimals of its unit).
  const disc = Math.PI * (r * toMetre) ** 2 / toSquareMetre;
  if (!(Math.abs(bar.CrossSectionArea.value - disc) <= 0.0051)) {
    fail(`bar #${id}: cross-section ${bar.CrossSectionArea.value} is not the disc of its diameter ` +
      `(${disc} in the area unit of ${toSquareMetre} m2)`);
  }
  if (opt.cover !== undefined) {
    const c = Number(opt.cover);
    for (let a = 0; a < 3; a++) {
      if (b.min[a] < c - 0.01 || b.max[a] > concrete[a] - c + 0.01) {
        fail(`bar #${id} ${bar.Name?.value} box ${fmt(b)} lies closer than the cover ${c} to a face of [0,0,0]-[${concrete}]`);
        break;
      }
    }
  }
  for (let a = 0; a < 3; a++) {
    if (b.min[a] < -r - 1e-6 || b.max[a] > concrete[a] + r + 1e-6) {
      fail(`bar #${id} box ${fmt(b)} leaves the concrete [0,0,0]-[${concrete}] by more than ${r}`);
      break;
    }
  }
  // The tessellated tube must wrap its own centre line: its box holds the centre line's box
  // and lies within it widened by the radius.
  const solid = api.GetLine(model, api.GetLine(model, api.GetLine(model, bar.Representation.value).Representations[0].value).Items[0].value);
  const line = api.GetLine(model, solid.Directrix.value);
  const pts = line.Points.map((p) => api.GetLine(model, p.value).Coordinates.map((c) => c.value));
  for (let a = 0; a < 3; a++) {
    const lo = Math.min(...pts.map((p) => p[a])), hi = Math.max(...pts.map((p) => p[a]));
    if (b.min[a] > lo + 1e-3 || b.max[a] < hi - 1e-3 || b.min[a] < lo - r - 1e-3 || b.max[a] > hi + r + 1e-3) {
      fail(`bar #${id} box ${fmt(b)} does not wrap its centre line (axis ${a}: ${lo}..${hi}, r ${r})`);
      break;
    }
  }
  // kg: the length in metres times the disc in square metres times 7850 kg/m3.
  mass += bar.BarLength.value * toMetre * Math.PI * (r * toMetre) ** 2 * 7850;
  checked++;
}
if (opt.mass !== undefined && !(Math.abs(mass - Number(opt.mass)) <= 0.005 + 1e-4 * Number(opt.mass))) {
  fail(`the bars weigh ${mass.toFixed(3)} kg, the schedule ${opt.mass} kg`);
}
api.CloseModel(model);

if (errors.length) {
  console.error(`${file}: ${errors.length} problem(s)`);
  for (const e of errors.slice(0, 20)) console.error('  ' + e);
  process.exit(1);
}
console.log(`${file}: ${schema}, ${beams.length} beam, ${checked} bars with geometry inside the concrete`);
