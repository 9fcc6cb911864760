import type { CSSProperties, HTMLAttributes, PointerEvent } from "react";
import { classNames } from "./classNames";
import { moduleColours, type ModuleAccent } from "./moduleColours";

interface Props extends HTMLAttributes<HTMLDivElement> {
  hoverable?: boolean;
  accent?: ModuleAccent;
}

// The hover light follows the pointer through two custom properties, without re-rendering.
function followPointer(event: PointerEvent<HTMLDivElement>) {
  const box = event.currentTarget.getBoundingClientRect();
  event.currentTarget.style.setProperty("--mv-light-x", `${event.clientX - box.left}px`);
  event.currentTarget.style.setProperty("--mv-light-y", `${event.clientY - box.top}px`);
}

export function Card({ hoverable = false, accent, className, style, onPointerMove, ...rest }: Props) {
  const tint = { "--mv-card-tint": accent ? moduleColours[accent].primary : "#ffffff" } as CSSProperties;
  return (
    <div
      className={classNames("mv-card", hoverable && "mv-card--hoverable", className)}
      style={hoverable ? { ...tint, ...style } : style}
      onPointerMove={(event) => {
        if (hoverable) followPointer(event);
        onPointerMove?.(event);
      }}
      {...rest}
    />
  );
}
