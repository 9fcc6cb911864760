import { useState, type CSSProperties, type ReactNode } from "react";
import { useOrbAction, useOrbState } from "../../client/voice/orbState";
import type { PageDefinition } from "../../navigation/pageDefinition";
import { classNames } from "../classNames";
import { moduleColours, type ModuleAccent } from "../moduleColours";
import { OrbGlow } from "../OrbGlow";
import { VoiceControls } from "../voice/VoiceControls";
import { VoiceOrb } from "../VoiceOrb";
import { entrySeen, markEntrySeen, type ModuleEntry } from "./moduleEntry";
import { ModuleEntrySplash } from "./ModuleEntrySplash";
import { useWindowWidth } from "./useWindowWidth";
import "./workspace.css";

// The page's accent is its navigation entry's; a page whose entry has none names its own.
type Frame = { page: PageDefinition & { accent: ModuleAccent }; accent?: undefined } | { page: PageDefinition; accent: ModuleAccent };

const accentOf = (frame: Frame): ModuleAccent => (frame.accent === undefined ? frame.page.accent : frame.accent);

type Props = Frame & {
  title: string;
  subtitle: string;
  badge?: ReactNode;
  headerExtra?: ReactNode;
  hero?: ReactNode;
  insight: ReactNode;
  talkLabel?: string;
  onTalk?: () => void;
  centreExtra?: ReactNode;
  // The splash shown before the module is first opened in this run.
  entry?: ModuleEntry;
  children: ReactNode;
};

// Orb sizes by window width; from 1440 px the layout has three columns, from 1280 px the insight
// has its column at the right. Between the two the orb stays beside the voice controls: with the
// orb's column too, beside the sidebar, the content would be left too narrow to read.
export function orbSizeFor(width: number): { size: number; wide: boolean; aside: boolean } {
  if (width >= 1536) return { size: 208, wide: true, aside: true };
  if (width >= 1440) return { size: 184, wide: true, aside: true };
  return { size: 148, wide: false, aside: width >= 1280 };
}

// The frame of a business page: its header, a grid of sections, the orb with the voice controls,
// and the insight at the right (folded under the header on narrow windows).
export function ModuleWorkspace(props: Props) {
  const accent = accentOf(props);
  const [entered, setEntered] = useState(() => !props.entry || entrySeen(accent));
  if (props.entry && !entered) {
    const enter = () => {
      markEntrySeen(accent);
      setEntered(true);
    };
    return <ModuleEntrySplash accent={accent} icon={props.page.icon} title={props.title} entry={props.entry} onOpen={enter} />;
  }
  return <Workspace {...props} accent={accent} />;
}

function Workspace(props: Props & { accent: ModuleAccent }) {
  const { accent, page, title, subtitle, badge, headerExtra, hero, insight, talkLabel, onTalk, centreExtra, children } = props;
  const { size, wide, aside } = orbSizeFor(useWindowWidth());
  const { orbState, orbLevel } = useOrbState();
  const onActivate = useOrbAction(orbState);
  const [insightOpen, setInsightOpen] = useState(false);
  const colour = moduleColours[accent];
  // A page's orb stands still once its change has ended: at its rest pace it would cost a
  // software-rendered window most of a core for the first seconds of every opening.
  const orb = <VoiceOrb state={orbState} level={orbLevel} size={size} onActivate={onActivate} holdWhenSettled />;
  const talk = onTalk && (
    <button type="button" className="mv-button mv-button--secondary" onClick={onTalk}>
      {talkLabel ?? "Fragen"}
    </button>
  );

  return (
    <div
      className={classNames("mv-workspace", wide && "mv-workspace--wide", aside && !wide && "mv-workspace--aside")}
      style={{ "--mv-module-primary": colour.primary, "--mv-module-fill": colour.fill } as CSSProperties}
    >
      <header className="mv-workspace__head">
        <span className="mv-workspace__icon">{page.icon}</span>
        <div className="mv-workspace__titles">
          <h1 className="mv-workspace__title">{title}</h1>
          <p className="mv-workspace__subtitle">{subtitle}</p>
          {badge && <div className="mv-workspace__badge">{badge}</div>}
        </div>
        {headerExtra && <div className="mv-workspace__extra">{headerExtra}</div>}
      </header>
      {!wide && (
        <div className="mv-workspace__voice">
          {orb}
          <div className="mv-workspace__voice-side">
            <VoiceControls />
            {talk}
            {!aside && (
              <details className="mv-workspace__fold" open={insightOpen} onToggle={(event) => setInsightOpen(event.currentTarget.open)}>
                <summary>KI-Einblick</summary>
                {insight}
              </details>
            )}
          </div>
        </div>
      )}
      {hero && <div className="mv-workspace__hero">{hero}</div>}
      <div className="mv-workspace__grid">
        <div className="mv-workspace__content">
          <div className="mv-workspace__sections">{children}</div>
        </div>
        {wide && (
          <>
            <div className="mv-workspace__middle">
              <div className="mv-workspace__orb">
                <OrbGlow size={size * 2.2} accent={accent} />
                {orb}
              </div>
              <VoiceControls />
              {talk}
              {centreExtra}
            </div>
            <aside className="mv-workspace__right">{insight}</aside>
          </>
        )}
        {aside && !wide && <aside className="mv-workspace__right">{insight}</aside>}
      </div>
    </div>
  );
}
