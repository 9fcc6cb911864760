import type { CSSProperties } from "react";
import { moduleColours, type ModuleAccent } from "./moduleColours";

export function OrbGlow({ size, accent }: { size: number; accent?: ModuleAccent }) {
  const style = { width: size, height: size * 0.8 } as CSSProperties;
  return (
    <span className="mv-orb-glow" style={style} aria-hidden="true">
      {accent && <span className="mv-orb-glow__tint" style={{ "--mv-orb-glow-tint": moduleColours[accent].primary } as CSSProperties} />}
    </span>
  );
}
