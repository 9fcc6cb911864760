import { useCallback, useEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { useTranslation } from "react-i18next";
import { CanvasStage } from "../CanvasStage";
import { useCanvasFrames, useCanvasSize, type CanvasFrame } from "../../../components/useCanvasFrames";
import {
  documentKinds,
  driftOffsets,
  panView,
  viewTransform,
  wholeField,
  zoomView,
  type DocumentKind,
  type MapEntry,
  type Placement,
  type Point,
  type StarGeometry,
  type StarView,
} from "./starMap";

const kindColours = ["#f5f5f7", "#c4c4cb", "#8a8a94", "#55555e"];
// The drift moves a slot by a pixel or two: 12 frames a second carry it; a hover's lines are
// drawn in at 30, the most the drift may ask.
const driftFps = 12;
const hoverFps = 30;
const drawInSeconds = 0.85;
const turnSeconds = 48;
const dragFromPx = 4;

type Hover = { kind: "document"; slot: number; entry: MapEntry } | { kind: "hub"; hub: number } | null;

export interface StarMapData {
  geometry: StarGeometry;
  placement: Placement;
  // Document id → the ids it references or is referenced by.
  neighbours: Map<string, Set<string>>;
}

// The star map on a canvas: the field's net, the documents in their slots, the four hubs.
// Hover shows a document's references; the wheel zooms, dragging the background pans.
export function StarMapCanvas({
  data,
  onOpenDocument,
  onOpenKind,
}: {
  data: StarMapData;
  onOpenDocument: (id: string) => void;
  onOpenKind: (kind: DocumentKind) => void;
}) {
  const { t } = useTranslation("brain");
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const size = useCanvasSize(canvasRef);
  const [view, setView] = useState<StarView>(wholeField);
  const [hover, setHover] = useState<Hover>(null);
  const hoverSince = useRef(0);
  const drag = useRef<{ x: number; y: number; moved: boolean } | null>(null);
  const drift = useMemo(() => driftOffsets(data.geometry), [data.geometry]);
  const transform = useMemo(() => viewTransform(view, size.width, size.height), [view, size]);

  const paint = useCallback(
    (frame: CanvasFrame) => {
      const { context, clock, now } = frame;
      const { scale, toScreen } = transform;
      const at = (index: number): Point => {
        const hubIndex = index - data.geometry.slots.length;
        if (hubIndex >= 0) return toScreen(data.geometry.hubs[hubIndex]);
        const offset = drift(index, clock);
        const slot = data.geometry.slots[index];
        return toScreen({ x: slot.x + offset.x, y: slot.y + offset.y });
      };
      const lit = litSlots(data, hover);
      drawNet(context, data.geometry, at, lit);
      drawSlots(context, data, at, scale, hover);
      const shown = (now - hoverSince.current) / 1000;
      drawHoverLines(context, data, at, hover, Math.min(1, shown / drawInSeconds), clock);
      drawHubs(context, data.geometry, at, scale, hover, clock, (kind) => t(`map.kinds.${kind}`));
      return hover !== null && shown < drawInSeconds;
    },
    [data, drift, transform, hover, t],
  );
  useCanvasFrames(canvasRef, size, paint, hover === null ? driftFps : hoverFps);

  useEffect(() => {
    const canvas = canvasRef.current;
    if (!canvas) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      setView((shown) => zoomView(shown, event.deltaY));
    };
    canvas.addEventListener("wheel", onWheel, { passive: false });
    return () => canvas.removeEventListener("wheel", onWheel);
  }, []);

  const find = (event: ReactPointerEvent<HTMLCanvasElement>): Hover => {
    const box = event.currentTarget.getBoundingClientRect();
    const field = transform.toField({ x: event.clientX - box.left, y: event.clientY - box.top });
    const reach = 8 / transform.scale;
    const hub = data.geometry.hubs.findIndex((point) => Math.hypot(point.x - field.x, point.y - field.y) <= 21 + reach);
    if (hub >= 0 && hub < documentKinds.length) return { kind: "hub", hub };
    let best: Hover = null;
    let nearest = Infinity;
    for (const [slot, entry] of data.placement.bySlot) {
      const point = data.geometry.slots[slot];
      const distance = Math.hypot(point.x - field.x, point.y - field.y);
      if (distance <= 12 + reach && distance < nearest) {
        nearest = distance;
        best = { kind: "document", slot, entry };
      }
    }
    return best;
  };

  const hoverOn = (found: Hover) => {
    if (hoverKey(found) === hoverKey(hover)) return;
    hoverSince.current = performance.now();
    setHover(found);
  };

  const tooltip = hover?.kind === "document" ? { entry: hover.entry, point: transform.toScreen(data.geometry.slots[hover.slot]) } : null;

  return (
    <CanvasStage tooltip={tooltip && { x: tooltip.point.x, y: tooltip.point.y - 14, lines: [tooltip.entry.title, tooltip.entry.note, tooltip.entry.date] }}>
      <canvas
        ref={canvasRef}
        className="mv-starmap__canvas"
        role="img"
        aria-label={t("map.label")}
        style={{ cursor: hover ? "pointer" : drag.current?.moved ? "grabbing" : "grab" }}
        onPointerDown={(event) => {
          drag.current = { x: event.clientX, y: event.clientY, moved: false };
          event.currentTarget.setPointerCapture?.(event.pointerId);
        }}
        onPointerMove={(event) => {
          const held = drag.current;
          if (held && (held.moved || Math.hypot(event.clientX - held.x, event.clientY - held.y) > dragFromPx)) {
            held.moved = true;
            const dx = event.clientX - held.x;
            const dy = event.clientY - held.y;
            held.x = event.clientX;
            held.y = event.clientY;
            setView((shown) => panView(shown, dx, dy, 1 / transform.scale));
            return;
          }
          hoverOn(find(event));
        }}
        onPointerUp={(event) => {
          const held = drag.current;
          drag.current = null;
          if (held?.moved) return;
          const found = find(event);
          if (found?.kind === "document") onOpenDocument(found.entry.id);
          else if (found?.kind === "hub") onOpenKind(documentKinds[found.hub]);
        }}
        onPointerLeave={() => hoverOn(null)}
      />
    </CanvasStage>
  );
}

const hoverKey = (hover: Hover) => (hover === null ? "" : hover.kind === "hub" ? `hub ${hover.hub}` : `slot ${hover.slot}`);

// Radii are pixels while the whole field is in view, growing less than the zoom.
const pixelZoom = (scale: number) => Math.min(2.2, Math.max(1, scale * 2));

// The slots whose net lines light up: the hovered document's and its neighbours'.
function litSlots(data: StarMapData, hover: Hover): Set<number> {
  const lit = new Set<number>();
  if (hover?.kind !== "document") return lit;
  lit.add(hover.slot);
  for (const id of data.neighbours.get(hover.entry.id) ?? []) {
    const slot = data.placement.slotOf.get(id);
    if (slot !== undefined) lit.add(slot);
  }
  return lit;
}

function drawNet(context: CanvasRenderingContext2D, geometry: StarGeometry, at: (index: number) => Point, lit: Set<number>) {
  context.lineWidth = 0.8;
  // One path per shade: a stroke per line would cost the frame a thousand draw calls.
  for (const bright of [false, true]) {
    context.strokeStyle = bright ? "rgb(245 208 255 / 75%)" : "rgb(160 160 170 / 16%)";
    context.beginPath();
    for (const [a, b] of geometry.net) {
      if ((lit.has(a) && lit.has(b)) !== bright) continue;
      const from = at(a);
      const to = at(b);
      context.moveTo(from.x, from.y);
      context.lineTo(to.x, to.y);
    }
    context.stroke();
  }
}

function drawSlots(context: CanvasRenderingContext2D, data: StarMapData, at: (index: number) => Point, scale: number, hover: Hover) {
  const zoom = pixelZoom(scale);
  // The empty slots in one path, then the documents one by one in their kinds' colours.
  context.strokeStyle = "rgb(160 160 170 / 35%)";
  context.lineWidth = 1;
  context.beginPath();
  data.geometry.slots.forEach((_, index) => {
    if (data.placement.bySlot.has(index)) return;
    const point = at(index);
    context.moveTo(point.x + 3 * zoom, point.y);
    context.arc(point.x, point.y, 3 * zoom, 0, 2 * Math.PI);
  });
  context.stroke();
  for (const [index, entry] of data.placement.bySlot) {
    const point = at(index);
    const colour = kindColours[documentKinds.indexOf(entry.kind)] ?? kindColours[3];
    const references = data.neighbours.get(entry.id)?.size ?? 0;
    const hovered = hover?.kind === "document" && hover.slot === index;
    const radius = (5 + 1.3 * Math.min(references, 6)) * (hovered ? 1.35 : 1) * zoom;
    context.strokeStyle = colour;
    context.lineWidth = 1.4;
    context.beginPath();
    context.arc(point.x, point.y, radius, 0, 2 * Math.PI);
    if (entry.unread) {
      context.stroke();
      continue;
    }
    context.globalAlpha = 0.35;
    context.fillStyle = colour;
    context.fill();
    context.globalAlpha = 1;
    context.stroke();
    context.beginPath();
    context.arc(point.x, point.y, radius * 0.4, 0, 2 * Math.PI);
    context.fill();
  }
}

function drawHoverLines(context: CanvasRenderingContext2D, data: StarMapData, at: (index: number) => Point, hover: Hover, progress: number, clock: number) {
  if (hover === null) return;
  const from = hover.kind === "document" ? at(hover.slot) : at(data.geometry.slots.length + hover.hub);
  const targets: number[] = [];
  if (hover.kind === "document") {
    for (const id of data.neighbours.get(hover.entry.id) ?? []) {
      const slot = data.placement.slotOf.get(id);
      if (slot !== undefined) targets.push(slot);
    }
  } else {
    const kind = documentKinds[hover.hub];
    for (const [slot, entry] of data.placement.bySlot) if (entry.kind === kind) targets.push(slot);
  }
  context.strokeStyle = "rgb(245 208 255 / 80%)";
  context.lineWidth = 1.2;
  // Drawn in first, then a dash runs along the lines.
  if (progress >= 1) {
    context.setLineDash([6, 6]);
    context.lineDashOffset = -clock * 24;
  }
  for (const slot of targets) {
    const to = at(slot);
    context.beginPath();
    context.moveTo(from.x, from.y);
    context.lineTo(from.x + (to.x - from.x) * progress, from.y + (to.y - from.y) * progress);
    context.stroke();
  }
  context.setLineDash([]);
  context.lineDashOffset = 0;
}

function hexagon(context: CanvasRenderingContext2D, centre: Point, radius: number, turn: number) {
  context.beginPath();
  for (let corner = 0; corner < 6; corner += 1) {
    const angle = turn + (corner * Math.PI) / 3;
    const x = centre.x + radius * Math.cos(angle);
    const y = centre.y + radius * Math.sin(angle);
    if (corner === 0) context.moveTo(x, y);
    else context.lineTo(x, y);
  }
  context.closePath();
}

function drawHubs(
  context: CanvasRenderingContext2D,
  geometry: StarGeometry,
  at: (index: number) => Point,
  scale: number,
  hover: Hover,
  clock: number,
  label: (kind: DocumentKind) => string,
) {
  const zoom = pixelZoom(scale);
  geometry.hubs.slice(0, documentKinds.length).forEach((_, hub) => {
    const centre = at(geometry.slots.length + hub);
    const radius = (hover?.kind === "hub" && hover.hub === hub ? 21 : 17) * zoom;
    const colour = kindColours[hub];
    context.strokeStyle = colour;
    context.lineWidth = 1.4;
    context.fillStyle = "rgb(13 10 22 / 85%)";
    hexagon(context, centre, radius, -Math.PI / 2);
    context.fill();
    context.stroke();
    context.globalAlpha = 0.45;
    hexagon(context, centre, radius + 8 * zoom, -Math.PI / 2 + (clock / turnSeconds) * 2 * Math.PI);
    context.stroke();
    context.globalAlpha = 1;
    context.fillStyle = colour;
    hexagon(context, centre, radius * 0.35, -Math.PI / 2);
    context.fill();
    context.font = "600 11px system-ui, sans-serif";
    context.textAlign = "center";
    context.textBaseline = "top";
    context.fillText(label(documentKinds[hub]), centre.x, centre.y + radius + 12 * zoom);
  });
}
