import land from "world-atlas/land-110m.json";
import { describe, expect, it } from "vitest";
import { arcPoints, lonLatToVector, placeFlows, placeMarkers, shownFlows, type GlobeFlow } from "./globeGeometry";
import { landGeometry, landPolygons, landPointCount } from "./globeLand";
import { dot } from "./vectors";

const markers = [
  { countryCode: "DE", weight: 10 },
  { countryCode: "fr", weight: 5 },
  { countryCode: "DE", weight: 99 }, // the first of a country wins
  { countryCode: "ZZ", weight: 3 }, // unknown, not placed
  { countryCode: "XY", weight: 1, position: [0, 0] as [number, number] },
];

describe("the globe's markers and flows", () => {
  it("places one marker per known country, sized by weight", () => {
    const placed = placeMarkers(markers);
    expect(placed.map((marker) => marker.countryCode)).toEqual(["DE", "FR", "XY"]);
    expect(placed[0].size).toBeCloseTo(0.038);
    expect(placed[0].beam).toBeCloseTo(0.12);
    expect(placed[1].size).toBeCloseTo(0.016 + 0.011);
    expect(placed[2].at).toEqual(lonLatToVector(0, 0));
  });

  it("drops flows of unknown or identical countries and keeps the strongest", () => {
    const flows: GlobeFlow[] = [
      { from: "FR", to: "DE", intensity: 0.4 },
      { from: "ZZ", to: "DE", intensity: 1 },
      { from: "DE", to: "de", intensity: 1 },
      { from: "US", to: "DE", intensity: 0.9 },
    ];
    const placed = placeFlows(flows, markers, true);
    expect(placed.map((flow) => flow.intensity)).toEqual([0.9, 0.4]);
    const many = Array.from({ length: 40 }, (_, k) => ({ from: "FR", to: "DE", intensity: k / 40 }));
    expect(placeFlows(many, markers, true)).toHaveLength(shownFlows);
  });

  it("joins the heaviest pairs without flows, and draws no arcs without markers", () => {
    const placed = placeFlows([], markers, true);
    expect(placed).toHaveLength(3);
    expect(placed[0].intensity).toBe(1);
    expect(placeFlows([], markers, false)).toEqual([]);
    expect(placeFlows([{ from: "FR", to: "DE", intensity: 1 }], [], true)).toEqual([]);
  });

  it("raises an arc over its great circle, most at the middle", () => {
    const from = lonLatToVector(0, 0);
    const to = lonLatToVector(90, 0);
    const arc = arcPoints(from, to, 10);
    expect(arc[0].map((v) => +v.toFixed(9))).toEqual(from.map((v) => +v.toFixed(9)));
    expect(Math.hypot(...arc[5])).toBeCloseTo(1 + Math.min(0.2, (Math.PI / 2) * 0.11));
    expect(dot(arc[10], to) / Math.hypot(...arc[10])).toBeCloseTo(1);
  });
});

describe("the globe's land", () => {
  const geometry = landGeometry(landPolygons(land as never));

  it("scatters its points over the land, the same on every run", () => {
    expect(geometry.points.length).toBe(landPointCount * 3);
    expect(Array.from(landGeometry(landPolygons(land as never)).points.slice(0, 30))).toEqual(Array.from(geometry.points.slice(0, 30)));
    for (let k = 0; k < 100; k += 1) {
      expect(Math.hypot(geometry.points[k * 3], geometry.points[k * 3 + 1], geometry.points[k * 3 + 2])).toBeCloseTo(1.022, 5);
    }
  });

  it("raises the land and walls it down to the sea", () => {
    expect(geometry.top.length % 9).toBe(0);
    expect(geometry.walls.length % 9).toBe(0);
    const radii = new Set(Array.from({ length: geometry.walls.length / 3 }, (_, k) => Math.hypot(geometry.walls[k * 3], geometry.walls[k * 3 + 1], geometry.walls[k * 3 + 2]).toFixed(3)));
    expect([...radii].sort()).toEqual(["1.000", "1.020"]);
  });
});
