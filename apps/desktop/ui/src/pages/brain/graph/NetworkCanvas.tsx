import { useCallback, useEffect, useMemo, useRef } from "react";
import { useTranslation } from "react-i18next";
import { useCanvasFrames, useCanvasSize, type CanvasFrame } from "../../../components/useCanvasFrames";
import { bowedCurve } from "../bowedCurve";
import { CanvasStage, usePointedElement } from "../CanvasStage";
import { centreId, elementAt, layoutNetwork, shortLabel, type NetworkInput, type NetworkLayout, type Placed } from "./networkLayout";

const easeMs = 420;
const confidenceOpacity: Record<string, number> = { user_confirmed: 1, system_observed: 0.82, ai_inferred: 0.6, hypothesis: 0.42 };
const colours = { centre: "#ff4fd1", hub: "#c58bff", cluster: "#8a7dff", node: "#f5d0ff", link: "#b07cff", label: "#e9e4f5" };

type Point = { x: number; y: number };

// Positions ease from where they were drawn to where the new layout puts them.
function useEasedLayout(layout: NetworkLayout) {
  const shown = useRef(new Map<string, Point>());
  const from = useRef(new Map<string, Point>());
  const started = useRef(0);
  useEffect(() => {
    from.current = new Map(shown.current);
    started.current = performance.now();
  }, [layout]);
  return useCallback(
    (now: number) => {
      const progress = Math.min(1, Math.max(0, (now - started.current) / easeMs));
      const eased = 1 - (1 - progress) ** 3;
      const positions = new Map<string, Point>();
      for (const element of layout.elements) {
        const start = from.current.get(element.id) ?? from.current.get(centreId) ?? element;
        positions.set(element.id, { x: start.x + (element.x - start.x) * eased, y: start.y + (element.y - start.y) * eased });
      }
      shown.current = positions;
      return { positions, easing: progress < 1 };
    },
    [layout],
  );
}

// The network as a 460 px canvas: hover shows a tooltip, a click walks down or selects.
export function NetworkCanvas({
  input,
  selectedId,
  onPick,
  onFps,
}: {
  input: Omit<NetworkInput, "width" | "height">;
  selectedId: string | null;
  onPick: (element: Placed) => void;
  onFps: (fps: number) => void;
}) {
  const { t } = useTranslation("brain");
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const box = useCanvasSize(canvasRef);
  const layout = useMemo(() => layoutNetwork({ ...input, ...box }), [input, box]);
  const { hovered, handlers } = usePointedElement((x, y) => elementAt(layout, x, y), onPick);
  const positionsAt = useEasedLayout(layout);

  const paint = useCallback(
    ({ context, clock, now }: CanvasFrame) => {
      const { positions, easing } = positionsAt(now);
      drawLinks(context, layout, positions, clock);
      drawBranches(context, layout, t);
      for (const element of layout.elements) {
        const at = positions.get(element.id) ?? element;
        drawElement(context, element, at, positions.get(centreId) ?? at, element.id === hovered?.id || element.node?.id === selectedId);
      }
      return easing;
    },
    [layout, positionsAt, hovered, selectedId, t],
  );
  const { fps, wake } = useCanvasFrames(canvasRef, box, paint);
  useEffect(() => onFps(fps), [fps, onFps]);
  useEffect(wake, [layout, wake]);


  return (
    <CanvasStage
      tooltip={
        hovered && {
          x: hovered.x,
          y: hovered.y - hovered.radius - 8,
          lines: hovered.count === null ? [hovered.label] : [hovered.label, t("network.entries", { count: hovered.count })],
        }
      }
    >
      <canvas
        ref={canvasRef}
        className="mv-network__canvas"
        role="img"
        aria-label={t("network.canvasLabel")}
        {...handlers}
      />
    </CanvasStage>
  );
}

function drawLinks(context: CanvasRenderingContext2D, layout: NetworkLayout, positions: Map<string, Point>, clock: number) {
  const heaviest = Math.max(1, ...layout.links.map((link) => link.weight));
  for (const [index, link] of layout.links.entries()) {
    const from = positions.get(link.from);
    const to = positions.get(link.to);
    if (!from || !to) continue;
    const { control, at } = bowedCurve(from, to, 24, 0.1);
    const strength = link.weight / heaviest;
    context.globalAlpha = link.faint ? 0.08 : 0.18 + 0.4 * strength;
    context.strokeStyle = colours.link;
    context.lineWidth = 0.8 + 2 * strength;
    context.beginPath();
    context.moveTo(from.x, from.y);
    context.quadraticCurveTo(control.x, control.y, to.x, to.y);
    context.stroke();
    if (link.faint || clock === 0) continue;
    // The light runs towards the centre: from the far end to the near one.
    const s = 1 - ((clock * 0.35 + index * 0.137) % 1);
    const dot = at(s);
    context.globalAlpha = 0.9;
    context.fillStyle = "#ffffff";
    context.beginPath();
    context.arc(dot.x, dot.y, 1.6, 0, 2 * Math.PI);
    context.fill();
  }
  context.globalAlpha = 1;
}

function drawBranches(context: CanvasRenderingContext2D, layout: NetworkLayout, t: (key: string) => string) {
  context.font = "600 11px system-ui, sans-serif";
  context.textAlign = "center";
  context.textBaseline = "middle";
  for (const branch of layout.branches) {
    context.globalAlpha = branch.faint ? 0.25 : 0.7;
    context.fillStyle = colours.label;
    context.fillText(t(`network.branches.${branch.branch}`), branch.x, branch.y);
  }
  context.globalAlpha = 1;
}

function drawElement(context: CanvasRenderingContext2D, element: Placed, at: Point, centre: Point, lit: boolean) {
  const confidence = element.node ? (confidenceOpacity[element.node.confidenceClass] ?? 1) : 1;
  const alpha = (element.faint ? 0.22 : 1) * confidence;
  const radius = element.radius * (lit ? 1.25 : 1);
  context.globalAlpha = alpha;
  context.fillStyle = colours[element.kind];
  context.shadowColor = colours[element.kind];
  context.shadowBlur = lit ? 18 : 8;
  context.beginPath();
  context.arc(at.x, at.y, radius, 0, 2 * Math.PI);
  if (element.node?.confidenceClass === "hypothesis") {
    context.setLineDash([3, 3]);
    context.strokeStyle = colours.node;
    context.lineWidth = 1.4;
    context.stroke();
    context.setLineDash([]);
  } else {
    context.fill();
  }
  context.shadowBlur = 0;
  context.fillStyle = colours.label;
  context.font = element.kind === "node" ? "11px system-ui, sans-serif" : "600 11px system-ui, sans-serif";
  const text = element.kind === "node" ? shortLabel(element.label) : element.label.toUpperCase();
  if (element.kind === "hub") drawOutwardLabel(context, text, at, centre, radius);
  else if (element.kind !== "node" || lit || !element.faint) {
    context.textAlign = "center";
    context.textBaseline = "top";
    context.fillText(text, at.x, at.y + radius + 4);
  }
  context.globalAlpha = 1;
}

// Twenty hubs on one ellipse: their labels stand outside it, away from the centre, so that
// neighbours do not write over each other.
function drawOutwardLabel(context: CanvasRenderingContext2D, text: string, at: Point, centre: Point, radius: number) {
  const angle = Math.atan2(at.y - centre.y, at.x - centre.x);
  const cos = Math.cos(angle);
  context.textAlign = cos > 0.25 ? "left" : cos < -0.25 ? "right" : "center";
  context.textBaseline = "middle";
  context.fillText(text, at.x + cos * (radius + 6), at.y + Math.sin(angle) * (radius + 9));
}
