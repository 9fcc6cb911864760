import { useRef, useState, type CSSProperties } from "react";
import { framesFor } from "../../components/frameSchedule";
import { prefersReducedMotion } from "../../components/reducedMotion";
import { useInViewport } from "../../components/useInViewport";
import { useTimedMotion } from "../../components/useTimedMotion";

const particles = [
  { angle: 18, radius: 78, size: 3, opacity: 0.9 },
  { angle: 96, radius: 86, size: 2, opacity: 0.65 },
  { angle: 168, radius: 72, size: 2.5, opacity: 0.8 },
  { angle: 243, radius: 88, size: 2, opacity: 0.55 },
  { angle: 310, radius: 76, size: 3, opacity: 0.75 },
];

// Seconds a turn: the outer ring, the inner ring (the other way round), the particles' orbit and
// the centre's breath; the voice step turns twice as fast.
interface Turns {
  outer: number;
  inner: number;
  orbit: number;
  breath: number;
}
const turnsAtRest: Turns = { outer: 18, inner: 26, orbit: 22, breath: 5.5 };
const turnsOnVoice: Turns = { outer: 9, inner: 13, orbit: 11, breath: 2.6 };
const breathScale = 0.04;

// How far each turn has come, from 0 to 1: kept across a change of speed, so nothing jumps.
type Phases = Turns;

function advance(phases: Phases, turns: Turns, dt: number): Phases {
  const on = (phase: number, seconds: number) => (phase + dt / seconds) % 1;
  return { outer: on(phases.outer, turns.outer), inner: on(phases.inner, turns.inner), orbit: on(phases.orbit, turns.orbit), breath: on(phases.breath, turns.breath) };
}

// A frame each 4° of the fastest turn: the rings are soft gradients, and a 3 px particle 88 px
// out moves about 6 px, at 5 frames a second (10 on the voice step, which turns twice as fast).
const stepDegrees = 4;
const mostFrames = 10;

const orbitTransform = (angle: number, radius: number) => `rotate(${angle.toFixed(1)}deg) translateX(${radius}px)`;

// The wizard's sphere grows brighter step by step (k from 0.34 to 1) and turns twice as fast
// while the voice is chosen: two counter-turning conic rings, five orbiting particles and a
// breathing centre, each frame written here at the few frames a second the turns need.
export function WizardOrb({ intensity, fast }: { intensity: number; fast: boolean }) {
  const root = useRef<HTMLSpanElement>(null);
  const outer = useRef<HTMLSpanElement>(null);
  const inner = useRef<HTMLSpanElement>(null);
  const centre = useRef<HTMLSpanElement>(null);
  const dots = useRef<(HTMLSpanElement | null)[]>([]);
  const phases = useRef<Phases>({ outer: 0, inner: 0, orbit: 0, breath: 0 });
  const [reducedMotion] = useState(prefersReducedMotion);
  const near = useInViewport(root);
  const turns = fast ? turnsOnVoice : turnsAtRest;
  const rate = framesFor(360 / Math.min(turns.outer, turns.inner, turns.orbit), stepDegrees, mostFrames);

  useTimedMotion(
    (_seconds, dt) => {
      const now = advance(phases.current, turns, dt);
      phases.current = now;
      outer.current?.style.setProperty("--mv-ring-angle", `${(360 * now.outer).toFixed(1)}deg`);
      inner.current?.style.setProperty("--mv-ring-angle", `${(-360 * now.inner).toFixed(1)}deg`);
      centre.current?.style.setProperty("transform", `scale(${(1 + breathScale * Math.sin(2 * Math.PI * now.breath)).toFixed(4)})`);
      particles.forEach((p, i) => dots.current[i]?.style.setProperty("transform", orbitTransform(p.angle + 360 * now.orbit, p.radius)));
    },
    rate,
    near && !reducedMotion,
  );

  const style = { "--mv-k": intensity } as CSSProperties;
  return (
    <span ref={root} className="mv-wizard-orb" style={style} aria-hidden="true">
      <span className="mv-wizard-orb__glow" />
      <span ref={outer} className="mv-wizard-orb__ring mv-wizard-orb__ring--outer" />
      <span ref={inner} className="mv-wizard-orb__ring mv-wizard-orb__ring--inner" />
      {particles.map((p, i) => (
        <span
          key={p.angle}
          ref={(element) => {
            dots.current[i] = element;
          }}
          className="mv-wizard-orb__particle"
          style={{
            width: p.size,
            height: p.size,
            margin: -p.size / 2,
            opacity: p.opacity * intensity,
            transform: orbitTransform(p.angle, p.radius),
          }}
        />
      ))}
      <span ref={centre} className="mv-wizard-orb__centre">
        <span className="mv-wizard-orb__halo" />
        <span className="mv-wizard-orb__core" />
      </span>
    </span>
  );
}
