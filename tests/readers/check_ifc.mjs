// Reads an IFC file with web-ifc (an independent IFC parser and geometry kernel) and checks
// what a BIM coordinator would see: the schema, the beam, every bar with tessellated geometry
// lying inside the concrete body and following its centre line round bends at the mandrel radius
// of EC2 Table 8.1N, the bars' types and shape codes, the property and quantity sets, the steel
// weight, the design status and every GlobalId; in a project's file, each of its beams so.
// Usage: node check_ifc.mjs FILE --box L,B,H [--schema IFC2X3|IFC4] [--bars N] [--cover C]
//        [--mark TEXT] [--project TEXT] [--person TEXT] [--longname TEXT] [--phase TEXT]
//        [--steel KG] [--status TEXT] [--concrete CLASS] [--list 1]
//    or: node check_ifc.mjs FILE --beams LIST.json [--schema ...] [--project ...] ...
// --cover: every bar's tessellated surface lies at least C inside every face. --steel: the
// schedule's total steel weight, which the bars' weights and the beam's own total must give.
// --status: the design set's status. --list: prints the sets of the beam and of each position.
// --beams: the beams of a project's file in their order, each an object of box ([L, B, H]),
// and as it is known bars, cover, mark, steel, status and concrete, as the options of one beam
// say; the first beam stands at the origin, each next one 1000 mm along x past the end of the
// one before, and each bar must lie in its own beam.
import * as WebIFC from 'web-ifc';
import fs from 'node:fs';

const args = process.argv.slice(2);
const file = args[0];
const opt = {};
for (let i = 1; i < args.length; i += 2) opt[args[i].replace(/^--/, '')] = args[i + 1];
// What the file's beams should be, in their order, each with where it starts along x.
const expected = opt.beams
  ? JSON.parse(fs.readFileSync(opt.beams, 'utf8'))
  : [{ box: opt.box.split(',').map(Number), bars: opt.bars, cover: opt.cover, mark: opt.mark,
       steel: opt.steel, status: opt.status, concrete: opt.concrete }];
const gap = 1000;
expected.reduce((x, e) => { e.offset = x; return x + e.box[0] + gap; }, 0);
const expectedSchema = opt.schema ?? 'IFC2X3';
const ifc4 = expectedSchema === 'IFC4';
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
if (schema !== expectedSchema) fail(`schema ${schema}, expected ${expectedSchema}`);

const ids = (type) => {
  const v = api.GetLineIDsWithType(model, type);
  const out = [];
  for (let i = 0; i < v.size(); i++) out.push(v.get(i));
  return out;
};
const line = (id) => api.GetLine(model, id);
const val = (x) => (x === null || x === undefined ? undefined : x.value);
// A number, whether web-ifc hands it over bare, as a typed value or as a select's member.
const num = (x) => (typeof x === 'number' ? x : x?.value ?? x?._representationValue ?? Number(x?._internalValue));
// ISO 10303-21 escapes of a header string, as the entities' strings come decoded already.
const unescape = (s) => s.replace(/\\X2\\((?:[0-9A-F]{4})+)\\X0\\/g, (_, hex) =>
  String.fromCharCode(...hex.match(/.{4}/g).map((h) => parseInt(h, 16)))).replace(/''/g, "'").replace(/\\\\/g, '\\');

// ---- vectors
const sub = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const add = (a, b) => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
const mul = (a, s) => [a[0] * s, a[1] * s, a[2] * s];
const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const norm = (a) => Math.sqrt(dot(a, a));
const unit = (a) => mul(a, 1 / norm(a));
const fmtP = (p) => `(${p.map((x) => x.toFixed(2))})`;

// ---- every GlobalId: 22 characters of IFC's alphabet, the first 0 ... 3, none twice
const guidRe = /^[0-3][0-9A-Za-z_$]{21}$/;
const seen = new Map();
let rooted = 0;
for (const t of api.GetAllTypesOfModel(model)) {
  const of = ids(t.typeID);
  if (of.length === 0 || line(of[0]).GlobalId === undefined) continue;
  for (const id of of) {
    const g = val(line(id).GlobalId);
    rooted++;
    if (typeof g !== 'string' || !guidRe.test(g)) fail(`#${id} ${t.typeName}: GlobalId ${JSON.stringify(g)} is not valid`);
    else if (seen.has(g)) fail(`#${id} ${t.typeName}: GlobalId ${g} also on #${seen.get(g)}`);
    else seen.set(g, id);
  }
}

// ---- the beams, the project, the people
const beams = ids(WebIFC.IFCBEAM);
const bars = ids(WebIFC.IFCREINFORCINGBAR);
if (beams.length !== expected.length) fail(`${beams.length} IfcBeam, expected ${expected.length}`);
// The file's beams beside what they should be, in the file's order; a beam's placement tells
// its bars, which are placed in it.
const pairs = beams.slice(0, expected.length).map((id, k) => ({ beam: line(id), e: expected[k], k }));
const inPlacement = new Map(pairs.map((p) => [val(p.beam.ObjectPlacement), p]));
for (const { beam, e } of pairs) {
  if (e.mark === undefined) continue;
  if (val(beam.Name) !== e.mark) fail(`beam name ${JSON.stringify(val(beam.Name))}, expected ${JSON.stringify(e.mark)}`);
  if (val(beam.Tag) !== e.mark) fail(`beam tag ${JSON.stringify(val(beam.Tag))}`);
}
const projects = ids(WebIFC.IFCPROJECT);
const project = projects.length === 1 ? line(projects[0]) : undefined;
if (!project) fail(`${projects.length} IfcProject, expected 1`);
for (const [key, attr] of [['project', 'Name'], ['longname', 'LongName'], ['phase', 'Phase']]) {
  if (opt[key] !== undefined && val(project?.[attr]) !== opt[key]) {
    fail(`project ${attr} ${JSON.stringify(val(project?.[attr]))}, expected ${JSON.stringify(opt[key])}`);
  }
}
if (opt.person !== undefined) {
  const names = ids(WebIFC.IFCPERSON).map((id) => val(line(id).FamilyName));
  if (!names.includes(opt.person)) fail(`people ${JSON.stringify(names)}, expected ${JSON.stringify(opt.person)}`);
  const header = api.GetHeaderLine(model, WebIFC.FILE_NAME).arguments;
  const authors = header[2].map((a) => unescape(a.value));
  if (!authors.includes(opt.person)) fail(`FILE_NAME authors ${JSON.stringify(authors)}, expected ${JSON.stringify(opt.person)}`);
  const organisations = header[3].map((a) => a.value).filter((o) => o !== '');
  if (organisations.length === 0) fail('FILE_NAME names no organisation');
}

// ---- property and quantity sets of every object, by set name
const sets = new Map(); // object id -> Map(set name -> {name -> value})
const setOf = (id) => {
  const d = line(id);
  const values = {};
  if (d.HasProperties) {
    for (const p of d.HasProperties) {
      const pl = line(p.value);
      values[val(pl.Name)] = pl.NominalValue ? pl.NominalValue.value : null;
    }
  } else if (d.Quantities) {
    for (const q of d.Quantities) {
      const ql = line(q.value);
      const v = ql.LengthValue ?? ql.AreaValue ?? ql.VolumeValue ?? ql.WeightValue ?? ql.CountValue;
      values[val(ql.Name)] = v ? v.value : null;
    }
  }
  return { name: val(d.Name), values };
};
const defs = new Map();
for (const rel of ids(WebIFC.IFCRELDEFINESBYPROPERTIES)) {
  const r = line(rel);
  const def = val(r.RelatingPropertyDefinition);
  if (!defs.has(def)) defs.set(def, setOf(def));
  const s = defs.get(def);
  for (const o of r.RelatedObjects) {
    if (!sets.has(o.value)) sets.set(o.value, new Map());
    if (sets.get(o.value).has(s.name)) fail(`#${o.value} has set ${s.name} twice`);
    sets.get(o.value).set(s.name, s.values);
  }
}
const setsOf = (id) => sets.get(id) ?? new Map();
const near = (a, b, tol) => typeof a === 'number' && Math.abs(a - b) <= tol;

const beamQto = ifc4 ? 'Qto_BeamBaseQuantities' : 'BaseQuantities';
const barQto = ifc4 ? 'Qto_ReinforcingElementBaseQuantities' : 'BaseQuantities';
for (const { beam, e } of pairs) {
  const [L, B, H] = e.box;
  const s = setsOf(beam.expressID);
  for (const name of ['Pset_BeamCommon', 'Pset_ConcreteElementGeneral', beamQto, 'Brenvik_Kolicine', 'Brenvik_Proracun']) {
    if (!s.has(name)) fail(`beam #${beam.expressID} has no ${name}; it has ${[...s.keys()]}`);
  }
  const q = s.get(beamQto) ?? {};
  if (!near(q.Length, L, 0.01)) fail(`beam quantity Length ${q.Length}, expected ${L}`);
  if (!near(q.GrossVolume, (L * B * H) / 1e9, 1e-4)) fail(`beam GrossVolume ${q.GrossVolume}, expected ${(L * B * H) / 1e9}`);
  const c = s.get('Pset_ConcreteElementGeneral') ?? {};
  if (e.concrete !== undefined && c.StrengthClass !== e.concrete) fail(`StrengthClass ${c.StrengthClass}, expected ${e.concrete}`);
  if (e.cover !== undefined && !near(c.ConcreteCover, Number(e.cover), 0.05)) fail(`ConcreteCover ${c.ConcreteCover}, expected ${e.cover}`);
  const design = s.get('Brenvik_Proracun') ?? {};
  for (const p of ['Status', 'NajvecaIskoristenost', 'Norma', 'Program', 'DatumProracuna']) {
    if (design[p] === undefined || design[p] === null) fail(`Brenvik_Proracun has no ${p}`);
  }
  const description = val(beam.Description) ?? '';
  const warning = 'NE ZADOVOLJAVA - nije za izvedbu';
  if (e.status !== undefined && design.Status !== e.status) fail(`beam #${beam.expressID}: status ${design.Status}, expected ${e.status}`);
  if (design.Status === 'NE ZADOVOLJAVA') {
    if (!description.includes(warning)) fail(`a failing beam's description ${JSON.stringify(description)} lacks "${warning}"`);
    if (!design.PrvaNezadovoljenaProvjera) fail('a failing beam names no failing check');
    if (!(design.NajvecaIskoristenost > 1)) fail(`a failing beam's largest utilisation ${design.NajvecaIskoristenost}`);
  } else if (description.includes(warning) || design.PrvaNezadovoljenaProvjera) {
    fail(`a satisfied design reads as failing: ${JSON.stringify(description)}`);
  }
  if (e.steel !== undefined) {
    const own = s.get('Brenvik_Kolicine')?.MasaArmature;
    if (!near(own, Number(e.steel), 0.0015)) fail(`MasaArmature ${own} kg, the schedule ${e.steel} kg`);
  }
  if (opt.list) {
    console.log(`  beam #${beam.expressID}:`);
    for (const [name, values] of s) console.log(`    ${name}: ${JSON.stringify(values)}`);
  }
}

// ---- the bars' types (IFC4) and diameters
const typeOf = new Map();
if (ifc4) {
  for (const rel of ids(WebIFC.IFCRELDEFINESBYTYPE)) {
    const r = line(rel);
    const t = line(val(r.RelatingType));
    for (const o of r.RelatedObjects) {
      if (typeOf.has(o.value)) fail(`bar #${o.value} has two types`);
      typeOf.set(o.value, t);
    }
  }
}
const mandrel = (d) => (d <= 16 ? 4 : 7) * d; // EC2 Table 8.1N

// ---- the centre line of a bar as pieces: lines and arcs in the file's coordinates
const point = (id) => line(id).Coordinates.map(num);
const direction = (id) => unit(line(id).DirectionRatios.map(num));
function arcThrough(a, m, b) {
  const u = sub(a, b), v = sub(m, b), w = cross(u, v);
  const centre = add(b, mul(cross(sub(mul(v, dot(u, u)), mul(u, dot(v, v))), w), 1 / (2 * dot(w, w))));
  const n = unit(cross(sub(a, centre), sub(m, centre)));
  return arcRound(centre, n, sub(a, centre), a, b);
}
function arcRound(centre, n, towardsStart, start, end) {
  const r = norm(sub(start, centre));
  const u = unit(towardsStart), v = cross(n, u);
  const e = sub(end, centre);
  let angle = Math.atan2(dot(e, v), dot(e, u));
  if (angle <= 1e-9) angle += 2 * Math.PI;
  return { arc: true, centre, n, u, v, r, angle, a: start, b: end };
}
function piecesOf(bar, id) {
  const shape = line(bar.Representation.value);
  const rep = line(shape.Representations[0].value);
  const solid = line(rep.Items[0].value);
  const curve = line(solid.Directrix.value);
  const pieces = [];
  const polyline = (pts) => { for (let i = 0; i + 1 < pts.length; i++) pieces.push({ arc: false, a: pts[i], b: pts[i + 1] }); };
  if (curve.type === WebIFC.IFCPOLYLINE) {
    polyline(curve.Points.map((p) => point(p.value)));
  } else if (curve.type === WebIFC.IFCCOMPOSITECURVE) {
    for (const s of curve.Segments) {
      const parent = line(line(s.value).ParentCurve.value);
      if (parent.type === WebIFC.IFCPOLYLINE) {
        polyline(parent.Points.map((p) => point(p.value)));
      } else if (parent.type === WebIFC.IFCTRIMMEDCURVE) {
        const circle = line(parent.BasisCurve.value);
        if (circle.type !== WebIFC.IFCCIRCLE) { fail(`bar #${id}: a trimmed ${circle.type}, not a circle`); continue; }
        const place = line(circle.Position.value);
        const c = point(place.Location.value), n = direction(place.Axis.value);
        const x0 = direction(place.RefDirection.value);
        const u = unit(sub(x0, mul(n, dot(x0, n)))), v = cross(n, u), r = num(circle.Radius);
        const t1 = num(parent.Trim1[0]), t2 = num(parent.Trim2[0]);
        if (parent.Trim1[0].name !== 'IFCPARAMETERVALUE' || (parent.SenseAgreement?.value ?? parent.SenseAgreement) !== true) fail(`bar #${id}: trimmed by ${parent.Trim1[0].name}`);
        const at = (t) => add(c, add(mul(u, r * Math.cos(t)), mul(v, r * Math.sin(t))));
        pieces.push(arcRound(c, n, sub(at(t1), c), at(t1), at(t2)));
      } else fail(`bar #${id}: a composite segment of type ${parent.type}`);
    }
  } else if (curve.type === WebIFC.IFCINDEXEDPOLYCURVE) {
    const pts = line(curve.Points.value).CoordList.map((p) => p.map(num));
    if (!curve.Segments) polyline(pts);
    else for (const s of curve.Segments) {
      const k = s.value.map((i) => pts[i - 1]);
      if (k.length === 2) pieces.push({ arc: false, a: k[0], b: k[1] });
      else pieces.push(arcThrough(k[0], k[1], k[2]));
    }
  } else fail(`bar #${id}: directrix of type ${curve.type}`);
  for (const p of pieces) {
    if (![...p.a, ...p.b, p.r ?? 0, p.angle ?? 0].every(Number.isFinite)) fail(`bar #${id}: a piece of its centre line is not finite`);
  }
  return { pieces, radius: num(solid.Radius) };
}
// The distance of p from a piece.
function distance(p, s) {
  if (!s.arc) {
    const d = sub(s.b, s.a), t = Math.max(0, Math.min(1, dot(sub(p, s.a), d) / dot(d, d)));
    return norm(sub(p, add(s.a, mul(d, t))));
  }
  const w = sub(p, s.centre), h = dot(w, s.n), wp = sub(w, mul(s.n, h));
  let phi = Math.atan2(dot(wp, s.v), dot(wp, s.u));
  if (phi < 0) phi += 2 * Math.PI;
  if (phi <= s.angle) return Math.hypot(norm(wp) - s.r, h);
  return Math.min(norm(sub(p, s.a)), norm(sub(p, s.b)));
}

// ---- every bar: diameter, cross-section, shape code, centre line and its bends
const prefixes = { MILLI: 1e-3, CENTI: 1e-2, DECI: 1e-1, KILO: 1e3 };
const unitScale = {};
const assigned = line(val(project?.UnitsInContext)).Units.map((u) => u.value);
for (const id of assigned) {
  const u = line(id);
  if (u.type !== WebIFC.IFCSIUNIT) continue;
  const p = u.Prefix ? prefixes[u.Prefix.value] ?? NaN : 1;
  unitScale[u.UnitType.value] = u.Name.value === 'SQUARE_METRE' ? p * p : p;
}
const toMetre = unitScale.LENGTHUNIT, toSquareMetre = unitScale.AREAUNIT;
if (!(toMetre > 0) || !(toSquareMetre > 0)) fail(`length or area unit missing: ${JSON.stringify(unitScale)}`);

// Arcs and lines of an indexed curve are told apart by their entity names, which web-ifc's
// reading of a segment list does not keep: the file's own text has them.
const text = fs.readFileSync(file, 'latin1');
const arcIndices = (text.match(/IFCARCINDEX\(/g) ?? []).length;
if (/IFCLINEINDEX\(\(\d+,\d+,/.test(text)) fail('a line index of more than two points');

const info = new Map(); // bar id -> { dia, pieces, radius, name, of: its beam's pair }
let bends = 0;
for (const p of pairs) Object.assign(p, { bars: 0, weight: 0, count: 0, positions: new Map() });
for (const id of bars) {
  const bar = line(id);
  const of = inPlacement.get(val(line(val(bar.ObjectPlacement)).PlacementRelTo));
  if (!of) { fail(`bar #${id} is placed in no beam`); continue; }
  of.bars++;
  const type = typeOf.get(id);
  if (ifc4 && !type) { fail(`bar #${id} has no type`); continue; }
  const holder = ifc4 ? type : bar;
  const dia = val(holder.NominalDiameter);
  if (!(dia > 0)) { fail(`bar #${id} has no diameter`); continue; }
  const disc = Math.PI * (dia / 2 * toMetre) ** 2 / toSquareMetre;
  if (!(Math.abs(val(holder.CrossSectionArea) - disc) <= 0.0051)) {
    fail(`bar #${id}: cross-section ${val(holder.CrossSectionArea)} is not the disc of its diameter ` +
      `(${disc} in the area unit of ${toSquareMetre} m2)`);
  }
  const { pieces, radius } = piecesOf(bar, id);
  if (Math.abs(radius - dia / 2) > 0.006) fail(`bar #${id}: disk radius ${radius} for diameter ${dia}`);
  // One piece ends where the next begins, and a bend leaves and joins its straights tangentially.
  for (let i = 0; i + 1 < pieces.length; i++) {
    const a = pieces[i], b = pieces[i + 1];
    if (norm(sub(a.b, b.a)) > 0.02) fail(`bar #${id}: piece ${i + 1} ends at ${fmtP(a.b)}, the next begins at ${fmtP(b.a)}`);
    if (!a.arc && !b.arc) continue; // a corner, judged below
    const out = a.arc ? unit(add(mul(a.u, -Math.sin(a.angle)), mul(a.v, Math.cos(a.angle)))) : unit(sub(a.b, a.a));
    const into = b.arc ? b.v : unit(sub(b.b, b.a));
    // The file rounds its points to a hundredth of a millimetre, which turns a small arc a little.
    const turn = norm(sub(out, into));
    if (turn > Math.max(2e-3, 0.05 / Math.min(a.r ?? Infinity, b.r ?? Infinity))) fail(`bar #${id}: pieces ${i + 1} and ${i + 2} meet at an angle of ${turn.toFixed(4)} rad`);
  }
  // Bends at the mandrel radius of Table 8.1N: the centre line's radius is half the mandrel and
  // the bar; only where a bend meets another or a bar's end with no straight left is it less.
  const expected = (mandrel(dia) + dia) / 2;
  const arcs = pieces.filter((p) => p.arc);
  bends += arcs.length;
  pieces.forEach((p, i) => {
    if (!p.arc) return;
    const squeezed = i === 0 || i === pieces.length - 1 || pieces[i - 1].arc || pieces[i + 1].arc;
    if (p.r > expected + 0.05 || (!squeezed && p.r < expected - 0.05)) {
      fail(`bar #${id} ${val(bar.Name)}: bend radius ${p.r.toFixed(3)}, Table 8.1N gives ${expected} for diameter ${dia}`);
    }
  });
  // A corner left sharp is one without room for a bend of even the bar's own radius, which would
  // fold the bar onto itself.
  const sharp = [];
  for (let i = 0; i + 1 < pieces.length; i++) {
    const a = pieces[i], b = pieces[i + 1];
    if (a.arc || b.arc) continue;
    const da = unit(sub(a.b, a.a)), db = unit(sub(b.b, b.a));
    const sin = norm(cross(da, db)), cos = dot(da, db);
    if (sin < 1e-9 && cos > 0) continue; // straight on
    // The tube's mitre at a sharp corner reaches out to r / cos(theta / 2) from it.
    sharp.push({ i, reach: (dia / 2) * sin / (1 + cos), mitre: (dia / 2) * (1 / Math.sqrt((1 + cos) / 2) - 1) });
  }
  // A straight between two corners is theirs to share; one that ends the bar is its corner's.
  const room = (k, end) => {
    const p = pieces[k], len = norm(sub(p.b, p.a));
    return len / ((end ? k === pieces.length - 1 : k === 0) ? 1 : 2);
  };
  for (const c of sharp) {
    if (Math.min(room(c.i, false), room(c.i + 1, true)) >= c.reach + 0.01) {
      fail(`bar #${id} ${val(bar.Name)}: a sharp corner at ${fmtP(pieces[c.i].b)} where a bend fits`);
    }
  }
  // The shape code: 00 straight, 21 a U with its two corners.
  const s = setsOf(id);
  const code = ifc4 ? val(type.BendingShapeCode) : s.get('Brenvik_Pozicija')?.Oblik;
  const corners = arcs.length + sharp.length;
  const codeFor = { 0: '00', 2: '21' }[corners];
  if (code !== codeFor) fail(`bar #${id} ${val(bar.Name)} with ${corners} corners has shape code ${JSON.stringify(code)}`);
  if (ifc4) {
    const params = (type.BendingParameters ?? []).map((p) => p.value);
    if (code === '21' && !(params.length === 3 && Math.abs(params[2] - mandrel(dia)) < 0.05)) {
      fail(`bar #${id}: bending parameters ${JSON.stringify(params)}, the mandrel of diameter ${dia} is ${mandrel(dia)}`);
    }
    if (code === '00' && !(params.length === 1 && Math.abs(params[0] - val(type.BarLength)) < 0.05)) {
      fail(`bar #${id}: bending parameters ${JSON.stringify(params)} of a straight bar`);
    }
  }
  for (const name of [barQto, 'Brenvik_Pozicija']) if (!s.has(name)) fail(`bar #${id} has no ${name}`);
  const q = s.get(barQto) ?? {};
  of.weight += q.Weight ?? NaN;
  of.count += q.Count ?? NaN;
  const position = s.get('Brenvik_Pozicija');
  if (position) of.positions.set(position.Pozicija, position);
  info.set(id, { dia, pieces, radius, name: val(bar.Name), mitre: Math.max(0, ...sharp.map((c) => c.mitre)), of });
}
if (ifc4 && arcIndices !== bends) fail(`${arcIndices} arc indices in the file, web-ifc reads ${bends} bends`);
for (const { beam, e, bars: n, weight, count, positions } of pairs) {
  const which = pairs.length > 1 ? `beam #${beam.expressID} ${val(beam.Name)}: ` : '';
  if (e.bars !== undefined && n !== Number(e.bars)) fail(`${which}${n} IfcReinforcingBar, expected ${e.bars}`);
  if (count !== n) fail(`${which}the bars' counts sum to ${count}, there are ${n} bars`);
  if (e.steel !== undefined) {
    const steel = Number(e.steel);
    // Each bar's weight is written to a tenth of a gram.
    if (!(Math.abs(weight - steel) <= 5e-5 * n + 0.001)) fail(`${which}the bars weigh ${weight} kg, the schedule ${steel} kg`);
    let byPosition = 0, barsByPosition = 0;
    for (const p of positions.values()) { byPosition += p.UkupnaMasa; barsByPosition += p.BrojSipki; }
    if (!(Math.abs(byPosition - steel) <= 5e-4 * positions.size + 0.001)) fail(`${which}the positions weigh ${byPosition} kg, the schedule ${steel} kg`);
    if (barsByPosition !== n) fail(`${which}the positions count ${barsByPosition} bars, the file has ${n}`);
  }
  if (opt.list) {
    for (const [pos, p] of [...positions].sort((a, b) => Number(a[0]) - Number(b[0]))) console.log(`  position ${pos}: ${JSON.stringify(p)}`);
    const someBar = bars.find((b) => info.get(b)?.of.beam === beam && setsOf(b).size > 0);
    if (someBar) console.log(`  bar #${someBar}: ${[...setsOf(someBar)].map(([n, v]) => `${n} ${JSON.stringify(v)}`).join('; ')}`);
  }
}

// ---- how the elements stand: IFC4 aggregates the bars into their beam, IFC 2x3 puts them in
// the storey beside it; every element in one storey
const storeys = ids(WebIFC.IFCBUILDINGSTOREY);
if (storeys.length !== 1) fail(`${storeys.length} IfcBuildingStorey, expected 1`);
const contained = new Set();
for (const rel of ids(WebIFC.IFCRELCONTAINEDINSPATIALSTRUCTURE)) {
  const r = line(rel);
  if (val(r.RelatingStructure) !== storeys[0]) fail(`#${rel} relates its elements to #${val(r.RelatingStructure)}, not the storey`);
  for (const o of r.RelatedElements) {
    if (contained.has(o.value)) fail(`#${o.value} lies in the storey twice`);
    contained.add(o.value);
  }
}
for (const { beam } of pairs) if (!contained.has(beam.expressID)) fail(`beam #${beam.expressID} lies in no spatial structure`);
if (ifc4) {
  const partOf = new Map();
  for (const rel of ids(WebIFC.IFCRELAGGREGATES)) {
    const r = line(rel);
    for (const o of r.RelatedObjects) partOf.set(o.value, val(r.RelatingObject));
  }
  for (const id of bars) {
    const beam = info.get(id)?.of.beam;
    if (beam && partOf.get(id) !== beam.expressID) fail(`bar #${id} is no part of its beam #${beam.expressID}`);
    if (contained.has(id)) fail(`bar #${id}, a part of the beam, also lies in a storey`);
  }
  // The body: the section extruded along the beam's axis, x.
  for (const { beam, e: { box: [L] } } of pairs) {
    const item = line(line(line(beam.Representation.value).Representations[0].value).Items[0].value);
    const place = line(item.Position.value);
    const z = place.Axis ? direction(place.Axis.value) : [0, 0, 1];
    const x0 = place.RefDirection ? direction(place.RefDirection.value) : [1, 0, 0];
    const x = unit(sub(x0, mul(z, dot(x0, z)))), y = cross(z, x);
    const e = direction(item.ExtrudedDirection.value);
    const dir = add(add(mul(x, e[0]), mul(y, e[1])), mul(z, e[2]));
    if (!(Math.abs(dir[0] - 1) < 1e-9) || Math.abs(item.Depth.value - L) > 0.01) {
      fail(`beam #${beam.expressID} is extruded along ${fmtP(dir)} by ${item.Depth.value}, not along x by ${L}`);
    }
  }
} else {
  for (const id of bars) if (!contained.has(id)) fail(`bar #${id} lies in no spatial structure`);
}

// ---- tessellated geometry: boxes back in the file's axes (web-ifc turns z up into y up: its
// (x, y, z) is the file's (x, z, -y)), in the file's units, and in the frame of the beam that a
// bar lies in or a beam is (where it should stand moved back to the origin); each vertex of a
// bar lies on the tube round its centre line, bends included.
const beamOf = new Map(pairs.map((p) => [p.beam.expressID, p]));
const boxes = new Map();
api.StreamAllMeshes(model, (mesh) => {
  const box = { min: [Infinity, Infinity, Infinity], max: [-Infinity, -Infinity, -Infinity], triangles: 0 };
  const bar = info.get(mesh.expressID);
  const offset = (bar?.of ?? beamOf.get(mesh.expressID))?.e.offset ?? 0;
  let worst = 0;
  // The joints of the centre line (its ends, and where straights and bends meet), each of which
  // the tube must reach.
  const joints = bar ? [bar.pieces[0].a, ...bar.pieces.map((s) => s.b)] : [];
  const reached = joints.map(() => Infinity);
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
      const p = [wx - offset, -wz, wy];
      for (let a = 0; a < 3; a++) {
        box.min[a] = Math.min(box.min[a], p[a]);
        box.max[a] = Math.max(box.max[a], p[a]);
      }
      if (bar) {
        let d = Infinity;
        for (const s of bar.pieces) d = Math.min(d, distance(p, s));
        worst = Math.max(worst, d - bar.radius);
        joints.forEach((j, i) => { reached[i] = Math.min(reached[i], norm(sub(p, j))); });
      }
    }
    geom.delete();
  }
  if (bar) {
    // The kernel draws a bend as a polygon: its chords stray from the arc by a little.
    const tolerance = Math.max(0.05, ...bar.pieces.filter((s) => s.arc).map((s) => 0.02 * s.r)) + bar.mitre;
    if (worst > tolerance) fail(`bar #${mesh.expressID} ${bar.name}: the tessellated tube strays ${worst.toFixed(3)} from its centre line`);
    reached.forEach((d, i) => {
      if (d > bar.radius + tolerance) fail(`bar #${mesh.expressID} ${bar.name}: the tube does not reach ${fmtP(joints[i])} of its centre line`);
    });
  }
  boxes.set(mesh.expressID, box);
}, false);

const fmt = (b) => `[${b.min.map((x) => x.toFixed(2))}]-[${b.max.map((x) => x.toFixed(2))}]`;
// A beam's box is told moved back by where it should start along x.
for (const { beam, e } of pairs) {
  const id = beam.expressID, concrete = e.box;
  const b = boxes.get(id);
  if (!b || b.triangles === 0) { fail(`beam #${id} has no geometry`); continue; }
  for (let a = 0; a < 3; a++) {
    if (Math.abs(b.min[a]) > 0.01 || Math.abs(b.max[a] - concrete[a]) > 0.01) {
      fail(`beam #${id} box ${fmt(b)} less ${e.offset} along x is not [0,0,0]-[${concrete}]`);
      break;
    }
  }
}
let checked = 0;
for (const [id, bar] of info) {
  const b = boxes.get(id);
  if (!b || b.triangles === 0) { fail(`bar #${id} has no geometry`); continue; }
  const r = bar.dia / 2;
  const concrete = bar.of.e.box;
  if (bar.of.e.cover !== undefined) {
    const c = Number(bar.of.e.cover);
    for (let a = 0; a < 3; a++) {
      if (b.min[a] < c - 0.01 || b.max[a] > concrete[a] - c + 0.01) {
        fail(`bar #${id} ${bar.name} box ${fmt(b)} lies closer than the cover ${c} to a face of [0,0,0]-[${concrete}]`);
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
  // The tube wraps its own centre line: its box holds the centre line's and lies within it
  // widened by the radius.
  const pts = bar.pieces.flatMap((s) => (s.arc ? [s.a, s.b, ...[0.25, 0.5, 0.75].map((f) => add(s.centre, mul(add(mul(s.u, Math.cos(f * s.angle)), mul(s.v, Math.sin(f * s.angle))), s.r)))] : [s.a, s.b]));
  for (let a = 0; a < 3; a++) {
    const lo = Math.min(...pts.map((p) => p[a])), hi = Math.max(...pts.map((p) => p[a]));
    if (b.min[a] > lo + 1e-3 || b.max[a] < hi - 1e-3 || b.min[a] < lo - r - 1e-3 || b.max[a] > hi + r + 1e-3) {
      fail(`bar #${id} box ${fmt(b)} does not wrap its centre line (axis ${a}: ${lo}..${hi}, r ${r})`);
      break;
    }
  }
  checked++;
}
api.CloseModel(model);

if (errors.length) {
  console.error(`${file}: ${errors.length} problem(s)`);
  for (const e of errors.slice(0, 20)) console.error('  ' + e);
  process.exit(1);
}
console.log(`${file}: ${schema}, ${beams.length} beam${beams.length === 1 ? '' : 's'}, ${checked} bars with geometry inside the concrete, ` +
  `${bends} bends at the mandrel radius, ${rooted} GlobalIds unique, steel ${pairs.reduce((w, p) => w + p.weight, 0).toFixed(3)} kg`);
