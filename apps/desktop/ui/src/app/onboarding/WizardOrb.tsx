import type { CSSProperties } from "react";
import { classNames } from "../../components/classNames";

const particles = [
  { angle: 18, radius: 78, size: 3, opacity: 0.9 },
  { angle: 96, radius: 86, size: 2, opacity: 0.65 },
  { angle: 168, radius: 72, size: 2.5, opacity: 0.8 },
  { angle: 243, radius: 88, size: 2, opacity: 0.55 },
  { angle: 310, radius: 76, size: 3, opacity: 0.75 },
];

// The wizard's sphere grows brighter step by step (k from 0.34 to 1) and turns twice as fast
// while the voice is chosen.
export function WizardOrb({ intensity, fast }: { intensity: number; fast: boolean }) {
  const style = { "--mv-k": intensity } as CSSProperties;
  return (
    <span className={classNames("mv-wizard-orb", fast && "mv-wizard-orb--fast")} style={style} aria-hidden="true">
      <span className="mv-wizard-orb__glow" />
      <span className="mv-wizard-orb__ring mv-wizard-orb__ring--outer" />
      <span className="mv-wizard-orb__ring mv-wizard-orb__ring--inner" />
      <span className="mv-wizard-orb__orbit">
        {particles.map((p) => (
          <span
            key={p.angle}
            className="mv-wizard-orb__particle"
            style={{
              width: p.size,
              height: p.size,
              opacity: p.opacity * intensity,
              transform: `rotate(${p.angle}deg) translateX(${p.radius}px)`,
            }}
          />
        ))}
      </span>
      <span className="mv-wizard-orb__core" />
    </span>
  );
}
