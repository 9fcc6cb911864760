import { useRef, type CSSProperties, type ReactNode } from "react";
import { classNames } from "../classNames";
import { framesFor } from "../frameSchedule";
import { moduleColours, type ModuleAccent } from "../moduleColours";
import { prefersReducedMotion } from "../reducedMotion";
import { useTimedMotion } from "../useTimedMotion";
import { useUserActivity } from "../useUserActivity";
import { entryDots, type ModuleEntry } from "./moduleEntry";

const orbitRadius = 105;
// The dashed ring (105 px out) turns once in 40 s, about 16 px a second: a frame each 2 px, well
// under a dash and its gap.
const ringTurnSeconds = 40;
const ringFrames = framesFor((2 * Math.PI * orbitRadius) / ringTurnSeconds, 2, 10);

interface Props {
  accent: ModuleAccent;
  icon: ReactNode;
  title: string;
  entry: ModuleEntry;
  onOpen: () => void;
}

// The module's threshold: its emblem, what it is for and its highlights, with the way back and
// the way in. Its ring turns only while the user is active, so the idle page draws nothing.
export function ModuleEntrySplash({ accent, icon, title, entry, onOpen }: Props) {
  const still = !useUserActivity() || prefersReducedMotion();
  const ring = useRef<HTMLSpanElement>(null);
  useTimedMotion((seconds) => ring.current?.style.setProperty("rotate", `${((360 * seconds) / ringTurnSeconds) % 360}deg`), ringFrames, !still);
  const colour = moduleColours[accent];
  return (
    <section
      className="mv-entry-splash"
      aria-label={title}
      style={{ "--mv-module-primary": colour.primary, "--mv-module-fill": colour.fill, "--mv-module-glow": colour.glow } as CSSProperties}
    >
      <div className="mv-entry-splash__emblem" aria-hidden="true">
        <span className="mv-entry-splash__glow" />
        <span ref={ring} className="mv-entry-splash__ring" />
        {entryDots[accent].map((degrees, index) => {
          const angle = (degrees * Math.PI) / 180;
          const position = { left: `calc(50% + ${Math.sin(angle) * orbitRadius}px)`, top: `calc(50% - ${Math.cos(angle) * orbitRadius}px)` };
          return <span key={degrees} className={classNames("mv-entry-splash__dot", index % 2 === 0 && "mv-entry-splash__dot--accent")} style={position} />;
        })}
        <span className="mv-entry-splash__tile">{icon}</span>
      </div>
      <p className="mv-entry-splash__index">MIREVAST · {entry.index}</p>
      <h1 className="mv-entry-splash__title">{title}</h1>
      <p className="mv-entry-splash__description">{entry.description}</p>
      <ul className="mv-entry-splash__highlights">
        {entry.highlights.map((highlight) => (
          <li key={highlight}>{highlight}</li>
        ))}
      </ul>
      <div className="mv-entry-splash__actions">
        <button type="button" className="mv-button mv-button--ghost" onClick={entry.onBack}>
          ← Zurück
        </button>
        <button type="button" className="mv-button mv-button--primary" onClick={onOpen}>
          {title} öffnen
        </button>
      </div>
    </section>
  );
}
