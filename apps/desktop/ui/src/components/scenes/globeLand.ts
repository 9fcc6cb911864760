import { ShapeUtils, Vector2 } from "three";
import { seededRandom } from "../seededRandom";
import { lonLatToVector } from "./globeGeometry";
import { cross, normalised, scaled, type Vec3 } from "./vectors";

// The globe's land from a low-resolution world map in TopoJSON: its polygons triangulated and
// raised, side walls down to the sea, the coastlines, and points scattered over the land by
// area.

type LonLat = [number, number];

interface Topology {
  arcs: [number, number][][];
  transform: { scale: [number, number]; translate: [number, number] };
  objects: Record<string, { geometries: { type: string; arcs: number[][][] | number[][] }[] }>;
}

export const landHeight = 0.02;
export const landPointCount = 7000;
const landPointSeed = 2654435769;
// Land faces may be long: their chords sag less than the land is raised. Coast edges stay short.
const longestFaceDegrees = 12;
const longestEdgeDegrees = 3;

// The arcs' quantised deltas as longitudes and latitudes.
function decodeArcs(topology: Topology): LonLat[][] {
  const [sx, sy] = topology.transform.scale;
  const [tx, ty] = topology.transform.translate;
  return topology.arcs.map((arc) => {
    let x = 0;
    let y = 0;
    return arc.map(([dx, dy]) => {
      x += dx;
      y += dy;
      return [x * sx + tx, y * sy + ty];
    });
  });
}

// Each polygon as its rings (the outer one first), each ring closed by its first point.
export function landPolygons(topology: Topology, object = "land"): LonLat[][][] {
  const arcs = decodeArcs(topology);
  const ring = (indices: number[]) =>
    indices.flatMap((index, k) => {
      const points = index >= 0 ? arcs[index] : [...arcs[~index]].reverse();
      return k === 0 ? points : points.slice(1);
    });
  return topology.objects[object].geometries.flatMap((geometry) => {
    const polygons = (geometry.type === "Polygon" ? [geometry.arcs] : geometry.arcs) as number[][][];
    return polygons.map((rings) => rings.map(ring));
  });
}

// A triangle in degrees cut into four until no edge is too long, so that its faces follow the
// sphere.
function subdivide(a: LonLat, b: LonLat, c: LonLat, out: LonLat[]): void {
  const long = (p: LonLat, q: LonLat) => Math.hypot(p[0] - q[0], p[1] - q[1]) > longestFaceDegrees;
  if (!long(a, b) && !long(b, c) && !long(c, a)) {
    out.push(a, b, c);
    return;
  }
  const mid = (p: LonLat, q: LonLat): LonLat => [(p[0] + q[0]) / 2, (p[1] + q[1]) / 2];
  const [ab, bc, ca] = [mid(a, b), mid(b, c), mid(c, a)];
  subdivide(a, ab, ca, out);
  subdivide(ab, b, bc, out);
  subdivide(ca, bc, c, out);
  subdivide(ab, bc, ca, out);
}

// A ring's edges cut to the same length, for walls and coastlines that follow the sphere.
function denseRing(ring: LonLat[]): LonLat[] {
  return ring.flatMap((point, k) => {
    const next = ring[(k + 1) % ring.length];
    const steps = Math.max(1, Math.ceil(Math.hypot(next[0] - point[0], next[1] - point[1]) / longestEdgeDegrees));
    return Array.from({ length: steps }, (_, s): LonLat => [point[0] + ((next[0] - point[0]) * s) / steps, point[1] + ((next[1] - point[1]) * s) / steps]);
  });
}

export interface LandGeometry {
  top: Float32Array; // triangles of the raised land, three points each
  walls: Float32Array; // triangles of the walls
  coast: Float32Array; // segment pairs along the coastlines
  points: Float32Array; // the scattered land points
}

export function landGeometry(polygons: LonLat[][][], pointCount = landPointCount): LandGeometry {
  const triangles: LonLat[] = [];
  const walls: number[] = [];
  const coast: number[] = [];
  const top = 1 + landHeight;
  for (const rings of polygons) {
    const [outer, ...holes] = rings.map((ring) => (ring.length > 1 && ring[0][0] === ring.at(-1)![0] && ring[0][1] === ring.at(-1)![1] ? ring.slice(0, -1) : ring));
    if (!outer || outer.length < 3) continue;
    const all = [outer, ...holes];
    const flat = all.flat();
    for (const [i, j, k] of ShapeUtils.triangulateShape(
      outer.map(([x, y]) => new Vector2(x, y)),
      holes.map((hole) => hole.map(([x, y]) => new Vector2(x, y))),
    )) {
      subdivide(flat[i], flat[j], flat[k], triangles);
    }
    for (const ring of all) {
      const dense = denseRing(ring);
      dense.forEach((point, k) => {
        const next = dense[(k + 1) % dense.length];
        const [a, b] = [lonLatToVector(...point, top), lonLatToVector(...next, top)];
        const [c, d] = [lonLatToVector(...point), lonLatToVector(...next)];
        walls.push(...a, ...c, ...b, ...b, ...c, ...d);
        coast.push(...scaled(a, 1.0008), ...scaled(b, 1.0008));
      });
    }
  }
  const topPositions = new Float32Array(triangles.flatMap(([lon, lat]) => lonLatToVector(lon, lat, top)));
  return { top: topPositions, walls: new Float32Array(walls), coast: new Float32Array(coast), points: scatterOverLand(topPositions, pointCount) };
}

// Points over the land's triangles, each triangle chosen by its area (Mulberry32, one seed).
export function scatterOverLand(triangles: Float32Array, count: number): Float32Array {
  const corner = (t: number, c: number): Vec3 => [triangles[t * 9 + c * 3], triangles[t * 9 + c * 3 + 1], triangles[t * 9 + c * 3 + 2]];
  const total = triangles.length / 9;
  const cumulative = new Float64Array(total);
  let sum = 0;
  for (let t = 0; t < total; t += 1) {
    const [a, b, c] = [corner(t, 0), corner(t, 1), corner(t, 2)];
    const area = Math.hypot(...cross([b[0] - a[0], b[1] - a[1], b[2] - a[2]], [c[0] - a[0], c[1] - a[1], c[2] - a[2]])) / 2;
    sum += area;
    cumulative[t] = sum;
  }
  const random = seededRandom(landPointSeed);
  const out = new Float32Array(count * 3);
  for (let k = 0; k < count && total > 0; k += 1) {
    const pick = random() * sum;
    let low = 0;
    let high = total - 1;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (cumulative[middle] < pick) low = middle + 1;
      else high = middle;
    }
    let u = random();
    let v = random();
    if (u + v > 1) [u, v] = [1 - u, 1 - v];
    const [a, b, c] = [corner(low, 0), corner(low, 1), corner(low, 2)];
    const p: Vec3 = [0, 1, 2].map((d) => a[d] + (b[d] - a[d]) * u + (c[d] - a[d]) * v) as Vec3;
    out.set(scaled(normalised(p), 1 + landHeight + 0.002), k * 3);
  }
  return out;
}
