import { OrbGlow } from "../../components/OrbGlow";
import { classNames } from "../../components/classNames";

// The splash's orb: a glowing sphere that pulses while the start tasks run and rests after.
export function SplashOrb({ size, state }: { size: number; state: "idle" | "thinking" }) {
  return (
    <span
      className={classNames("mv-splash-orb", `mv-splash-orb--${state}`)}
      style={{ width: size, height: size }}
      aria-hidden="true"
    >
      <OrbGlow size={size * 1.6} />
      <span className="mv-splash-orb__core" />
    </span>
  );
}
