import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { registerBrainTexts } from "../texts/registerBrainTexts";
import {
  builtInGeometry,
  driftOffsets,
  footnote,
  kindOf,
  placeEntries,
  viewTransform,
  wholeField,
  zoomView,
  type MapEntry,
  type StarGeometry,
} from "./starMap";

registerBrainTexts();
const t = i18next.getFixedT("de", "brain");

const entry = (id: number, kind: MapEntry["kind"] = "pdf", unread = false): MapEntry => ({
  id: `d${id}`,
  title: `Dokument ${id}`,
  kind,
  note: "application/pdf",
  date: "2026-12-19",
  unread,
});
const many = (count: number, kind: MapEntry["kind"] = "pdf") => Array.from({ length: count }, (_, index) => entry(index, kind));
const noMentions = { links: [], searchableTitles: 0, partial: false };

describe("the star field", () => {
  it("has 327 slots of which 218 take documents, four hubs and 424 lines, all within the field", () => {
    const { slots, hubs, net } = builtInGeometry;
    expect(slots).toHaveLength(327);
    expect(slots.filter((slot) => slot.takesDocument)).toHaveLength(218);
    expect(hubs).toEqual([
      { x: 271.2, y: 605.1 },
      { x: 682.6, y: 292 },
      { x: 762.4, y: 858.5 },
      { x: 1167.5, y: 558.4 },
    ]);
    expect(slots.slice(0, 3)).toEqual([
      { x: 574.9, y: 780, takesDocument: true },
      { x: 427.9, y: 747.3, takesDocument: true },
      { x: 277.8, y: 706.9, takesDocument: true },
    ]);
    for (const slot of slots) {
      expect(slot.x).toBeGreaterThanOrEqual(90);
      expect(slot.x).toBeLessThanOrEqual(1410);
      expect(slot.y).toBeGreaterThanOrEqual(152.7);
      expect(slot.y).toBeLessThanOrEqual(1147.3);
    }
    expect(net).toHaveLength(424);
    expect(new Set(net.map(([a, b]) => `${a}-${b}`)).size).toBe(424);
    for (const [a, b] of net) {
      expect(a).not.toBe(b);
      expect(Math.max(a, b)).toBeLessThan(331);
    }
  });
});

describe("placing documents", () => {
  it("places 218 of 219 documents of one kind and says that one has no place", () => {
    const entries = many(219);
    const placement = placeEntries(entries, builtInGeometry);
    expect(placement.bySlot.size).toBe(218);
    expect(placement.leftOut).toBe(1);
    expect(placement.slotOf.has("d218")).toBe(false);
    expect(footnote(entries, noMentions, placement.leftOut, t)).toEqual([
      "219 Dokumente",
      "1 Einträge haben in dieser Form keinen Platz mehr und sind hier nicht abgebildet.",
    ]);
  });

  it("gives each kind the free slots nearest its hub, the lower index on a tie, and a fifth kind the last hub", () => {
    const geometry: StarGeometry = {
      hubs: [
        { x: 0, y: 0 },
        { x: 100, y: 0 },
      ],
      slots: [
        { x: 10, y: 0, takesDocument: true },
        { x: 0, y: 10, takesDocument: true },
        { x: 0, y: 5, takesDocument: false },
        { x: 90, y: 0, takesDocument: true },
      ],
      net: [],
    };
    const placement = placeEntries([entry(1, "bild"), entry(2, "pdf"), entry(3, "pdf"), entry(4, "text")], geometry);
    expect(placement.slotOf.get("d2")).toBe(0);
    expect(placement.slotOf.get("d3")).toBe(1);
    // Image takes the second hub, text past the hubs takes the last hub too.
    expect(placement.slotOf.get("d1")).toBe(3);
    expect(placement.slotOf.has("d4")).toBe(false);
    expect(placement.leftOut).toBe(1);
  });

  it("builds the footnote from references, a partial search and unread documents", () => {
    const entries = [entry(1), entry(2, "text", true)];
    const mentions = { links: [{ from: "d1", to: "d2" }], searchableTitles: 2, partial: true };
    expect(footnote(entries, mentions, 0, t)).toEqual([
      "2 Dokumente · 1 Verweise aus 2 unterscheidbaren Titeln · nur die neuesten Dokumente wurden nach Verweisen durchsucht · 1 davon aufbewahrt, aber nicht gelesen — hohl gezeichnet",
    ]);
  });

  it.each([
    ["application/pdf", "pdf"],
    ["image/png", "bild"],
    ["text/csv", "tabelle"],
    ["application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "tabelle"],
    ["application/vnd.ms-excel", "tabelle"],
    ["text/plain", "text"],
  ])("takes %s for a %s", (mediaType, kind) => expect(kindOf(mediaType)).toBe(kind));
});

describe("moving over the map", () => {
  it("drifts each slot by at most 3.4 × 1.15 units and keeps the wheel's zoom within its bounds", () => {
    const drift = driftOffsets(builtInGeometry);
    for (let index = 0; index < 327; index += 13) {
      const offset = drift(index, 7.5);
      expect(Math.abs(offset.x)).toBeLessThanOrEqual(3.4 * 1.15);
      expect(Math.abs(offset.y)).toBeLessThanOrEqual(3.4 * 1.15);
    }
    let view = wholeField;
    for (let step = 0; step < 40; step += 1) view = zoomView(view, -1);
    expect(view.width).toBeCloseTo(225);
    for (let step = 0; step < 40; step += 1) view = zoomView(view, 1);
    expect(view.width).toBeCloseTo(1650);
    expect(zoomView(wholeField, 1).width).toBeCloseTo(1650);
    expect(zoomView(wholeField, -1).width).toBeCloseTo(1500 / 1.12);
  });

  it("maps the field onto the canvas and back, centred", () => {
    const { toScreen, toField, scale } = viewTransform(wholeField, 750, 800);
    expect(scale).toBe(0.5);
    expect(toScreen({ x: 750, y: 650 })).toEqual({ x: 375, y: 400 });
    const back = toField(toScreen({ x: 100, y: 200 }));
    expect(back.x).toBeCloseTo(100);
    expect(back.y).toBeCloseTo(200);
  });
});
