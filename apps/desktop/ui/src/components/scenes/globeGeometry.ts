import { countryCentres } from "./countryCentres";
import { add, cross, dot, normalised, scaled, type Vec3 } from "./vectors";

// What the globe draws of its markers and flows, and the arcs between countries. Pure: the
// scene turns these into meshes.

export interface GlobeMarker {
  countryCode: string;
  weight: number;
  position?: [number, number]; // longitude and latitude, where the country's centre will not do
  colour?: string;
  pulse?: boolean;
}

export interface GlobeFlow {
  from: string;
  to: string;
  intensity: number; // 0..1
}

export interface PlacedMarker {
  countryCode: string;
  at: Vec3; // on the unit sphere
  size: number;
  beam: number;
  colour?: string;
  pulse: boolean;
}

export interface PlacedFlow {
  from: Vec3;
  to: Vec3;
  intensity: number;
}

export const shownFlows = 28;
const joinedPairs = 6;

// Longitude 0 faces the camera (+z), north is up.
export function lonLatToVector(lon: number, lat: number, radius = 1): Vec3 {
  const phi = (lat * Math.PI) / 180;
  const lambda = (lon * Math.PI) / 180;
  return [radius * Math.cos(phi) * Math.sin(lambda), radius * Math.sin(phi), radius * Math.cos(phi) * Math.cos(lambda)];
}

const centreOf = (code: string) => countryCentres.get(code.toUpperCase());

// One marker per country (the first wins), at its centre or its own position; sized by weight.
export function placeMarkers(markers: readonly GlobeMarker[]): PlacedMarker[] {
  const seen = new Set<string>();
  const kept = markers.filter((marker) => {
    const code = marker.countryCode.toUpperCase();
    if (seen.has(code) || !(marker.position ?? centreOf(code))) return false;
    seen.add(code);
    return true;
  });
  const heaviest = Math.max(1e-9, ...kept.map((marker) => marker.weight));
  return kept.map((marker) => {
    const [lon, lat] = marker.position ?? centreOf(marker.countryCode)!;
    const share = Math.max(0, marker.weight) / heaviest;
    return {
      countryCode: marker.countryCode.toUpperCase(),
      at: lonLatToVector(lon, lat),
      size: 0.016 + share * 0.022,
      beam: 0.045 + share * 0.075,
      colour: marker.colour,
      pulse: marker.pulse ?? false,
    };
  });
}

// The flows drawn: known, distinct countries, the strongest 28; without any given and with
// `connect`, the six pairs of markers with the largest summed weights. No markers, no arcs.
export function placeFlows(flows: readonly GlobeFlow[], markers: readonly GlobeMarker[], connect: boolean): PlacedFlow[] {
  const placed = placeMarkers(markers);
  if (placed.length === 0) return [];
  const at = (code: string) => placed.find((marker) => marker.countryCode === code.toUpperCase())?.at ?? (centreOf(code) && lonLatToVector(...centreOf(code)!));
  if (flows.length > 0) {
    return flows
      .filter((flow) => flow.from.toUpperCase() !== flow.to.toUpperCase() && at(flow.from) && at(flow.to))
      .sort((a, b) => b.intensity - a.intensity)
      .slice(0, shownFlows)
      .map((flow) => ({ from: at(flow.from)!, to: at(flow.to)!, intensity: Math.min(1, Math.max(0, flow.intensity)) }));
  }
  if (!connect) return [];
  const weights = new Map(markers.map((marker) => [marker.countryCode.toUpperCase(), marker.weight]));
  const pairs: { a: PlacedMarker; b: PlacedMarker; weight: number }[] = [];
  placed.forEach((a, i) => placed.slice(i + 1).forEach((b) => pairs.push({ a, b, weight: weights.get(a.countryCode)! + weights.get(b.countryCode)! })));
  pairs.sort((x, y) => y.weight - x.weight);
  const strongest = pairs[0]?.weight || 1;
  return pairs.slice(0, joinedPairs).map(({ a, b, weight }) => ({ from: a.at, to: b.at, intensity: weight / strongest }));
}

// The arc between two points of the unit sphere: along the great circle, raised to
// 1 + min(0.2, angle × 0.11) at its middle.
export function arcPoints(from: Vec3, to: Vec3, segments = 48): Vec3[] {
  const angle = Math.acos(Math.min(1, Math.max(-1, dot(from, to))));
  const peak = Math.min(0.2, angle * 0.11);
  const axis = normalised(cross(from, to));
  const side = cross(axis, from);
  return Array.from({ length: segments + 1 }, (_, k) => {
    const t = k / segments;
    const direction = add(scaled(from, Math.cos(angle * t)), side, Math.sin(angle * t));
    return scaled(normalised(direction), 1 + peak * Math.sin(Math.PI * t));
  });
}
