import { useCallback, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { classNames } from "../../components/classNames";
import { DiamondGlyph } from "../../components/DiamondGlyph";
import { levelLine, levelName, type GrowthProgress } from "../../components/growthLevels";
import { LineIcon } from "../../components/LineIcon";
import { countBadge, type ActiveProcess, type Connection, type FrameStatus } from "./frameStatus";
import { useOutsideClose } from "./useOutsideClose";

export interface StatusIslandProps {
  status: FrameStatus;
  assistantName: string;
  processes: ActiveProcess[];
  level?: GrowthProgress | null;
  activeModuleLabel: string | null;
  notificationCount: number;
  connection: Connection | null;
}

// Whole euros in German form, as everywhere in the island.
const euros = (cents: number) =>
  new Intl.NumberFormat("de-DE", { style: "currency", currency: "EUR", maximumFractionDigits: 0 }).format(cents / 100);

function ProgressRing({ percent }: { percent: number }) {
  const circumference = 2 * Math.PI * 8;
  return (
    <svg width="20" height="20" viewBox="0 0 20 20" aria-hidden="true" className="mv-island__ring">
      <circle cx="10" cy="10" r="8" fill="none" stroke="currentColor" strokeOpacity="0.2" strokeWidth="2" />
      <circle
        cx="10"
        cy="10"
        r="8"
        fill="none"
        stroke="currentColor"
        strokeWidth="2"
        strokeDasharray={`${(percent / 100) * circumference} ${circumference}`}
        transform="rotate(-90 10 10)"
      />
    </svg>
  );
}

function LevelFields({ level }: { level: GrowthProgress }) {
  const percent = Math.round(level.stageProgress * 100);
  const next = level.nextThresholdCents;
  return (
    <>
      <span className="mv-island__field mv-island__field--medium" title={levelLine(level.stage)} data-testid="island-level">
        <span className="mv-island__caption">Level</span>
        <DiamondGlyph overallProgress={level.overallProgress} size={12} />
        {level.stage}
        <span className="mv-island__wide-only">{level.isElite ? "MIREVAST" : levelName(level.stage)}</span>
      </span>
      {next !== null && (
        <>
          <span
            className="mv-island__field mv-island__field--wide mv-island__income"
            title={`Noch ${euros(next - level.monthlyRevenueCents)} bis Level ${level.stage + 1}`}
          >
            <span className="mv-island__caption">Umsatz 30 T</span>
            {euros(level.monthlyRevenueCents)} / {euros(next)}
            <span className="mv-island__bar">
              <span style={{ width: `${percent}%` }} />
            </span>
          </span>
          {/* The way to the next level, named as such (the user's own goals are not known
              here); where the income's bar shows it, not twice. */}
          <span className="mv-island__field mv-island__field--narrow">
            <span className="mv-island__caption">Bis Level {level.stage + 1}</span>
            <ProgressRing percent={percent} />
            {percent}%
          </span>
        </>
      )}
    </>
  );
}

function LevelBlock({ level }: { level: GrowthProgress }) {
  const next = level.nextThresholdCents;
  const percent = Math.round(level.stageProgress * 100);
  return (
    <div className="mv-island__level">
      <DiamondGlyph overallProgress={level.overallProgress} size={40} />
      <div>
        <strong>{levelLine(level.stage)}</strong>
        {next === null ? (
          <p>Höchstes Level erreicht</p>
        ) : (
          <>
            <p>
              {euros(level.monthlyRevenueCents)} Umsatz (30 Tage) · Level {level.stage + 1} ab {euros(next)}
            </p>
            <span className="mv-island__bar">
              <span style={{ width: `${percent}%` }} />
            </span>
            <p>
              {percent}% zum nächsten Level · noch {euros(next - level.monthlyRevenueCents)} bis Level {level.stage + 1}
            </p>
          </>
        )}
      </div>
    </div>
  );
}

const busy = (status: FrameStatus) => status === "listening" || status === "thinking" || status === "speaking";

function StatusAnimation({ status }: { status: FrameStatus }) {
  if (status === "thinking") {
    return (
      <span className="mv-island__dots" aria-hidden="true">
        <i />
        <i />
        <i />
      </span>
    );
  }
  if (status === "listening" || status === "speaking") {
    return (
      <span className="mv-island__bars" aria-hidden="true">
        <i />
        <i />
        <i />
      </span>
    );
  }
  return null;
}

function NetworkIcon({ offline }: { offline: boolean }) {
  return (
    <LineIcon size={14}>
      <path d="M2 9a15 15 0 0 1 20 0M5 12.5a10 10 0 0 1 14 0M8.5 16a5 5 0 0 1 7 0" />
      <circle cx="12" cy="19.5" r="0.8" />
      {offline && <path d="M3 3l18 18" />}
    </LineIcon>
  );
}

// The pill at the top centre: what the assistant does, the connection and the running
// processes; a click opens the panel below it.
export function StatusIsland(props: StatusIslandProps) {
  const { status, assistantName, processes, level, activeModuleLabel, notificationCount, connection } = props;
  const { t } = useTranslation("shell");
  const [open, setOpen] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useOutsideClose(rootRef, open, close);

  const label = t(`island.status.${status}`, { name: assistantName });
  const accessibleName = notificationCount > 0 ? t("island.withNotifications", { label, count: notificationCount }) : label;
  const processLabels = processes.map((process) => t(process.labelKey));
  const connectionLabel = connection && t(`connection.${connection.key}.label`);

  return (
    <div ref={rootRef} className={classNames("mv-island", `mv-island--${status}`)}>
      <button type="button" className="mv-island__pill" aria-label={accessibleName} aria-expanded={open} onClick={() => setOpen(!open)}>
        <span className={classNames("mv-island__dot", busy(status) && "mv-island__dot--ping")} aria-hidden="true" />
        <span className="mv-island__label">{label}</span>
        <StatusAnimation status={status} />
        {level && <LevelFields level={level} />}
        {connection && (
          <span className={`mv-island__field mv-island__field--wide mv-tone--${connection.tone}`} title={t(`connection.${connection.key}.detail`)}>
            <span className="mv-island__caption">{t("island.network")}</span>
            <NetworkIcon offline={connection.key === "offline"} />
            {connectionLabel}
          </span>
        )}
        {processes.length > 0 && (
          <span className="mv-island__field mv-island__field--medium" title={processLabels.join(" · ")}>
            <span className="mv-island__caption">{t("island.active")}</span>
            {processes.slice(0, 4).map((process) => (
              <span key={process.id} className="mv-island__pulse" aria-hidden="true" />
            ))}
            {processes.length}
          </span>
        )}
        {notificationCount > 0 && <span className="mv-count-badge">{countBadge(notificationCount)}</span>}
        <span className={classNames("mv-island__chevron", open && "mv-island__chevron--open")} aria-hidden="true">
          <LineIcon size={14}>
            <path d="M6 9l6 6 6-6" />
          </LineIcon>
        </span>
      </button>
      {open && (
        <div className="mv-island__panel mv-pop-in">
          <header className="mv-island__head">
            <strong>{t("island.title")}</strong>
            <span className="mv-island__state">
              {label}
              <StatusAnimation status={status} />
            </span>
          </header>
          {(activeModuleLabel || connection || notificationCount > 0) && (
            <dl className="mv-island__grid">
              {activeModuleLabel && (
                <div>
                  <dt>{t("island.activeModule")}</dt>
                  <dd>{activeModuleLabel}</dd>
                </div>
              )}
              {connection && (
                <div>
                  <dt>{t("island.connection")}</dt>
                  <dd className={`mv-tone--${connection.tone}`}>{connectionLabel}</dd>
                </div>
              )}
              {notificationCount > 0 && (
                <div>
                  <dt>{t("island.hints")}</dt>
                  <dd className="mv-tone--error">{t("island.open", { count: notificationCount })}</dd>
                </div>
              )}
            </dl>
          )}
          {connection?.trouble && <p className="mv-island__detail">{t(`connection.${connection.key}.detail`)}</p>}
          {level && <LevelBlock level={level} />}
          <h3 className="mv-section-title">{t("island.processes")}</h3>
          {processes.length > 0 ? (
            <ul className="mv-island__processes">
              {processes.map((process, index) => (
                <li key={process.id}>
                  <span className="mv-island__pulse" aria-hidden="true" />
                  {processLabels[index]}
                </li>
              ))}
            </ul>
          ) : (
            <p className="mv-island__none">{t("island.noProcesses")}</p>
          )}
        </div>
      )}
    </div>
  );
}
