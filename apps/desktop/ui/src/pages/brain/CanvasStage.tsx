import { useState, type MouseEvent, type ReactNode } from "react";
import "./canvasStage.css";

// The frame of the brain page's canvases, with the tooltip that names what the pointer is on.
// Tooltip texts come from the account and are shown as text.
export function CanvasStage({ tooltip, children }: { tooltip: { x: number; y: number; lines: ReactNode[] } | null; children: ReactNode }) {
  return (
    <div className="mv-canvas-stage">
      {children}
      {tooltip && (
        <div className="mv-canvas-stage__tooltip" role="tooltip" style={{ left: tooltip.x, top: tooltip.y }}>
          {tooltip.lines.map((line, index) => (
            <span key={index} className={index === 0 ? "mv-canvas-stage__title" : undefined}>
              {line}
            </span>
          ))}
        </div>
      )}
    </div>
  );
}

// What the pointer is on, found by `find` in canvas pixels, and the canvas's handlers: moving
// updates the hover, a click picks.
export function usePointedElement<Element extends { id: string }>(find: (x: number, y: number) => Element | null, onPick: (element: Element) => void) {
  const [hovered, setHovered] = useState<Element | null>(null);
  const at = (event: MouseEvent<HTMLCanvasElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    return find(event.clientX - box.left, event.clientY - box.top);
  };
  const handlers = {
    onPointerMove: (event: MouseEvent<HTMLCanvasElement>) => {
      const found = at(event);
      if (found?.id !== hovered?.id) setHovered(found);
    },
    onPointerLeave: () => setHovered(null),
    onClick: (event: MouseEvent<HTMLCanvasElement>) => {
      const found = at(event);
      if (found) onPick(found);
    },
    style: { cursor: hovered ? "pointer" : "default" },
  };
  return { hovered, handlers };
}
