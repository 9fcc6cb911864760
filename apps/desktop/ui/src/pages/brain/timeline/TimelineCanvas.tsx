import { useCallback, useMemo, useRef } from "react";
import { useTranslation } from "react-i18next";
import { useCanvasFrames, useCanvasSize, type CanvasFrame } from "../../../components/useCanvasFrames";
import { bowedCurve } from "../bowedCurve";
import { CanvasStage, usePointedElement } from "../CanvasStage";
import { layoutModules, neighboursOf, organizationId, type ModuleGraph, type PlacedModule } from "./timelineLayout";

export const moduleColour = (index: number) => `hsl(${(290 + index * 47) % 360} 85% 68%)`;

// The module graph on a 380 px canvas: the organisation in the middle, the modules around it,
// the real links between their records as curves with a light running along each.
export function TimelineCanvas({
  graph,
  search,
  focused,
  activeModules,
  onClickNode,
}: {
  graph: ModuleGraph;
  search: string;
  focused: string | null;
  activeModules: string[];
  onClickNode: (id: string) => void;
}) {
  const { t } = useTranslation("brain");
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const size = useCanvasSize(canvasRef);
  const placed = useMemo(() => layoutModules(graph, size.width, size.height), [graph, size]);
  const { hovered, handlers } = usePointedElement(
    (x, y) => placed.find((node) => Math.hypot(node.x - x, node.y - y) <= node.radius + 4) ?? null,
    (node) => onClickNode(node.id),
  );

  const paint = useCallback(
    ({ context, clock }: CanvasFrame) => {
      const byId = new Map(placed.map((node) => [node.id, node]));
      const near = focused !== null ? neighboursOf(graph, focused) : null;
      const text = search.trim().toLocaleLowerCase();
      const dimmed = (node: PlacedModule) => (text !== "" && !node.label.toLocaleLowerCase().includes(text)) || (near !== null && !near.has(node.id));
      const heaviest = Math.max(1, ...graph.edges.map((edge) => edge.count));
      graph.edges.forEach((edge, index) => {
        const from = byId.get(edge.from);
        const to = byId.get(edge.to);
        if (!from || !to) return;
        const share = edge.count / heaviest;
        const onPath = activeModules.includes(edge.from) && activeModules.includes(edge.to);
        const { control, at } = bowedCurve(from, to, 26, 0.12);
        context.globalAlpha = dimmed(from) || dimmed(to) ? 0.1 : onPath ? 0.95 : 0.2 + 0.5 * share;
        context.strokeStyle = onPath ? "#ffffff" : "#c58bff";
        context.lineWidth = onPath ? 3.5 : 0.8 + 2.6 * share;
        context.beginPath();
        context.moveTo(from.x, from.y);
        context.quadraticCurveTo(control.x, control.y, to.x, to.y);
        context.stroke();
        if (clock === 0 || edge.count === 0) return;
        // Towards the organisation on its own edges, else from the edge's start to its end.
        const along = (clock * (0.12 + 0.5 * share) + index * 0.17) % 1;
        const s = edge.to === organizationId ? along : edge.from === organizationId ? 1 - along : along;
        const dot = at(s);
        context.globalAlpha = 0.9;
        context.fillStyle = "#ffffff";
        context.beginPath();
        context.arc(dot.x, dot.y, 2, 0, 2 * Math.PI);
        context.fill();
      });
      placed.forEach((node, index) => {
        const ringed = node.id === hovered?.id || node.id === focused || activeModules.includes(node.id);
        const colour = node.id === organizationId ? "#ff4fd1" : moduleColour(index - 1);
        context.globalAlpha = dimmed(node) ? 0.25 : 1;
        context.fillStyle = colour;
        context.shadowColor = colour;
        context.shadowBlur = 12;
        context.beginPath();
        context.arc(node.x, node.y, node.radius, 0, 2 * Math.PI);
        context.fill();
        context.shadowBlur = 0;
        if (ringed) {
          context.strokeStyle = "#ffffff";
          context.lineWidth = 2;
          context.beginPath();
          context.arc(node.x, node.y, node.radius + 5, 0, 2 * Math.PI);
          context.stroke();
        }
        context.fillStyle = "#e9e4f5";
        context.font = "600 11px system-ui, sans-serif";
        context.textAlign = "center";
        context.textBaseline = "top";
        context.fillText(node.label.toUpperCase(), node.x, node.y + node.radius + 6);
        context.font = "11px system-ui, sans-serif";
        context.fillText(node.count.toLocaleString("de-DE"), node.x, node.y + node.radius + 20);
      });
      context.globalAlpha = 1;
      return false;
    },
    [placed, graph, search, focused, activeModules, hovered],
  );
  useCanvasFrames(canvasRef, size, paint);

  return (
    <CanvasStage tooltip={hovered && { x: hovered.x, y: hovered.y - hovered.radius - 8, lines: [hovered.label, t("timeline.entries", { count: hovered.count })] }}>
      <canvas
        ref={canvasRef}
        className="mv-timeline__canvas"
        role="img"
        aria-label={t("timeline.canvasLabel")}
        {...handlers}
      />
    </CanvasStage>
  );
}
