// The geometry of the documents' star map: which kind a document is, which slot it takes, how
// the slots drift, and how the view zooms and pans. Pure, so that it can be tested alone.
import type { DocumentRecord } from "../documents/documentTypes";
import { starArea, starHubs, starNet, starSlots } from "./starField";

export const documentKinds = ["pdf", "bild", "tabelle", "text"] as const;
export type DocumentKind = (typeof documentKinds)[number];

export function kindOf(mediaType: string): DocumentKind {
  const type = mediaType.toLowerCase();
  if (type === "application/pdf") return "pdf";
  if (type.startsWith("image/")) return "bild";
  if (type === "text/csv" || type.includes("spreadsheet") || type.includes("excel")) return "tabelle";
  return "text";
}

export interface Point {
  x: number;
  y: number;
}

export interface StarSlot extends Point {
  takesDocument: boolean;
}

export interface StarGeometry {
  slots: StarSlot[];
  hubs: Point[];
  net: (readonly [number, number])[];
}

export const builtInGeometry: StarGeometry = {
  slots: starSlots.map(([x, y, takes]) => ({ x, y, takesDocument: takes === 1 })),
  hubs: starHubs.map(([x, y]) => ({ x, y })),
  net: [...starNet],
};

export interface MapEntry {
  id: string;
  title: string;
  kind: DocumentKind;
  note: string;
  date: string;
  unread: boolean;
}

// `note` names the document's media type in words.
export function mapEntry(document: DocumentRecord, untitled: string, note: string): MapEntry {
  return {
    id: document.id,
    title: document.originalFilename ?? untitled,
    kind: kindOf(document.mediaType),
    note,
    date: document.receivedAt.slice(0, 10),
    unread: document.state !== "extracted" && document.state !== "partially_extracted",
  };
}

export interface Placement {
  // Slot index → entry.
  bySlot: Map<number, MapEntry>;
  // Entry id → slot index.
  slotOf: Map<string, number>;
  leftOut: number;
}

const squared = (a: Point, b: Point) => (a.x - b.x) ** 2 + (a.y - b.y) ** 2;

// Kind by kind, each entry takes the free document slot nearest to its kind's hub (the lower
// index on a tie); a kind past the hubs uses the last one. Entries without a slot are left out.
export function placeEntries(entries: MapEntry[], geometry: StarGeometry): Placement {
  const bySlot = new Map<number, MapEntry>();
  const slotOf = new Map<string, number>();
  let leftOut = 0;
  documentKinds.forEach((kind, kindIndex) => {
    const own = entries.filter((entry) => entry.kind === kind);
    if (own.length === 0) return;
    const hub = geometry.hubs[Math.min(kindIndex, geometry.hubs.length - 1)];
    const nearest = geometry.slots
      .map((slot, index) => ({ index, slot, distance: squared(slot, hub) }))
      .filter(({ index, slot }) => slot.takesDocument && !bySlot.has(index))
      .sort((a, b) => a.distance - b.distance || a.index - b.index);
    own.forEach((entry, order) => {
      const free = nearest[order];
      if (!free) {
        leftOut += 1;
        return;
      }
      bySlot.set(free.index, entry);
      slotOf.set(entry.id, free.index);
    });
  });
  return { bySlot, slotOf, leftOut };
}

export interface Mentions {
  links: { from: string; to: string }[];
  searchableTitles: number;
  partial: boolean;
}

export type Translate = (key: string, values?: Record<string, unknown>) => string;

// The lines under the map: the figures, pieces joined by " · ", then the note on entries
// without a place.
export function footnote(entries: MapEntry[], mentions: Mentions, leftOut: number, t: Translate): string[] {
  const pieces = [t("map.footnote.documents", { count: entries.length })];
  if (mentions.links.length > 0) {
    pieces.push(t("map.footnote.links", { links: mentions.links.length, titles: mentions.searchableTitles }));
    if (mentions.partial) pieces.push(t("map.footnote.partial"));
  }
  const unread = entries.filter((entry) => entry.unread).length;
  if (unread > 0) pieces.push(t("map.footnote.unread", { count: unread }));
  const lines = [pieces.join(" · ")];
  if (leftOut > 0) lines.push(t("map.footnote.leftOut", { count: leftOut }));
  return lines;
}

// The slow drift of slot i at `seconds`: a small loop, larger near the middle of the field.
export function driftOffsets(geometry: StarGeometry): (index: number, seconds: number) => Point {
  const centre = { x: starArea.width / 2, y: starArea.height / 2 };
  const largest = Math.sqrt(Math.max(1, ...geometry.slots.map((slot) => squared(slot, centre))));
  const amplitude = geometry.slots.map((slot) => 3.4 * Math.max(0.25, 1.15 - (0.9 * Math.sqrt(squared(slot, centre))) / largest));
  return (index, seconds) => {
    const phase = (index * 2.399963) % (2 * Math.PI);
    const rate = 0.16 + ((7 * index) % 9) * 0.012;
    const a = amplitude[index] ?? 0;
    return { x: a * Math.sin(rate * seconds + phase), y: a * Math.cos(0.83 * rate * seconds + 1.7 * phase) };
  };
}

// The part of the field in view: its centre and width; the height follows the field's shape.
export interface StarView {
  x: number;
  y: number;
  width: number;
}

export const wholeField: StarView = { x: starArea.width / 2, y: starArea.height / 2, width: starArea.width };
const narrowest = 0.15 * starArea.width;
const widest = 1.1 * starArea.width;

// One wheel step: 1.12 times closer, or farther for a positive delta, around the view's centre.
export function zoomView(view: StarView, deltaY: number): StarView {
  const factor = deltaY > 0 ? 1.12 : 1 / 1.12;
  return { ...view, width: Math.min(widest, Math.max(narrowest, view.width * factor)) };
}

export function panView(view: StarView, dx: number, dy: number, unitsPerPixel: number): StarView {
  return { ...view, x: view.x - dx * unitsPerPixel, y: view.y - dy * unitsPerPixel };
}

// How a view maps onto a canvas: the whole view fits, centred.
export function viewTransform(view: StarView, width: number, height: number) {
  const viewHeight = (view.width * starArea.height) / starArea.width;
  const scale = Math.min(width / view.width, height / viewHeight);
  return {
    scale,
    toScreen: (point: Point): Point => ({ x: width / 2 + (point.x - view.x) * scale, y: height / 2 + (point.y - view.y) * scale }),
    toField: (point: Point): Point => ({ x: view.x + (point.x - width / 2) / scale, y: view.y + (point.y - height / 2) / scale }),
  };
}
