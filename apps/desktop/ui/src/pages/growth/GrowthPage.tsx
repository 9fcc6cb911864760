import { useState, type CSSProperties } from "react";
import { useTranslation } from "react-i18next";
import { useIncomeLevel } from "../../client/useMonthlyIncomeLevel";
import { classNames } from "../../components/classNames";
import { CrystalHero } from "../../components/crystal/CrystalHero";
import { snapshotEntries } from "../../components/crystal/diamondSnapshots";
import { CrystalPicture, useDiamondSnapshots, type DiamondSnapshots } from "../../components/crystal/useDiamondSnapshots";
import { levelLine, levelName, type GrowthProgress } from "../../components/growthLevels";
import { useWindowWidth } from "../../components/workspace/useWindowWidth";
import { formatCents } from "../../texts/money";
import { levelEntries, railFill, railPosition, type LevelEntry } from "./growthJourney";
import "./growth.css";
import { registerGrowthTexts } from "./texts/registerGrowthTexts";

registerGrowthTexts();

// One picture per level, of the crystal exactly at its threshold.
const previews = snapshotEntries(levelEntries(null).map((entry) => entry.preview));

const heroSize = (width: number) => Math.min(620, Math.max(260, Math.round(width * 0.42)));

function Hero({ progress }: { progress: GrowthProgress | null }) {
  const { t } = useTranslation("growth");
  const size = heroSize(useWindowWidth());
  const next = progress?.nextThresholdCents ?? null;
  const percent = progress ? Math.round(progress.stageProgress * 100) : 0;
  return (
    <section className="mv-growth-hero">
      <h1 className="mv-growth-hero__title">{t("hero.title")}</h1>
      <p className="mv-growth-hero__subtitle">{t("hero.subtitle")}</p>
      <div className="mv-growth-hero__stone" style={{ width: size, height: size }}>
        {progress && <CrystalHero progress={progress} size={size} showLabel={false} />}
      </div>
      {progress && (
        <div className="mv-growth-hero__level">
          <strong className="mv-growth-hero__line">{levelLine(progress.stage)}</strong>
          <span>{t("hero.perMonth", { amount: formatCents(progress.monthlyRevenueCents) })}</span>
          {!progress.isElite && next !== null && (
            <>
              <span className="mv-growth-bar">
                <span className="mv-growth-bar__fill" style={{ width: `${progress.stageProgress * 100}%` }}>
                  <span className="mv-growth-bar__knob" />
                </span>
              </span>
              <span data-testid="growth-to-next">
                {t("hero.toNext", {
                  percent,
                  stage: levelLine(progress.formingStage ?? 1),
                  amount: formatCents(next - progress.monthlyRevenueCents),
                })}
              </span>
            </>
          )}
        </div>
      )}
    </section>
  );
}

interface ListProps {
  entries: LevelEntry[];
  progress: GrowthProgress | null;
  snapshots: DiamondSnapshots;
}

function Journey({ entries, progress, snapshots }: ListProps) {
  const { t } = useTranslation("growth");
  const horizontal = useWindowWidth() >= 640;
  const [selected, setSelected] = useState<number | null>(null);
  const chosen = entries.find((entry) => entry.level === selected);
  const fill = progress ? railFill(railPosition(progress), horizontal ? 8 : 12) : "0px";
  return (
    <section className="mv-growth-journey">
      <header className="mv-growth-journey__head">
        <h2 className="mv-section-title">{t("journey.title")}</h2>
        <span>{t("journey.range", { total: entries.length })}</span>
      </header>
      <div
        className={classNames("mv-growth-rail", horizontal ? "mv-growth-rail--across" : "mv-growth-rail--down")}
        style={{ "--mv-rail-fill": fill } as CSSProperties}
      >
        <span className="mv-growth-rail__track" aria-hidden="true">
          {progress && <span className="mv-growth-rail__fill" />}
        </span>
        {entries.map((entry) => {
          const status = t(`status.${entry.status}`);
          const current = entry.status === "current";
          return (
            <button
              key={entry.level}
              type="button"
              className={classNames("mv-growth-step", `mv-growth-step--${entry.status}`)}
              aria-pressed={selected === entry.level}
              aria-label={[t("journey.level", { n: entry.level }), levelLine(entry.level), status].join(" · ")}
              title={horizontal ? levelLine(entry.level) : undefined}
              onClick={() => setSelected(selected === entry.level ? null : entry.level)}
            >
              <span className="mv-growth-step__frame">
                <CrystalPicture snapshots={snapshots} progress={entry.preview} size={current ? 52 : 38} />
              </span>
              {horizontal ? (
                <>
                  <span className="mv-growth-step__number">{entry.level}</span>
                  <span className="mv-growth-step__name">{levelName(entry.level)}</span>
                  {current && <span className="mv-growth-step__chip">{status}</span>}
                </>
              ) : (
                <span className="mv-growth-step__text">
                  <span>{levelLine(entry.level)}</span>
                  <span className="mv-growth-step__status">
                    {t("journey.level", { n: entry.level })} · {status}
                  </span>
                </span>
              )}
            </button>
          );
        })}
      </div>
      {chosen && (
        <div className="mv-growth-panel" role="region" aria-label={levelLine(chosen.level)}>
          <strong>
            {levelLine(chosen.level)}
            {chosen.status === "current" && ` ${t("journey.here")}`}
          </strong>
          <span>{t("journey.target", { amount: formatCents(chosen.thresholdCents) })}</span>
          <p>{t(`stories.${chosen.level}`)}</p>
        </div>
      )}
    </section>
  );
}

function LevelList({ entries, progress, snapshots }: ListProps) {
  const { t } = useTranslation("growth");
  const last = entries.length;
  return (
    <section className="mv-growth-levels">
      <span className="mv-growth-levels__eyebrow">MIREVAST · PROGRESSION</span>
      <h2>{t("levels.title")}</h2>
      <p className="mv-growth-levels__intro">{t("levels.intro")}</p>
      <ol className="mv-growth-levels__list">
        {entries.map((entry) => {
          const current = entry.status === "current";
          const lit = entry.status === "completed" || current;
          const below =
            entry.status === "completed" ? 1 : current && progress ? (progress.isElite ? 1 : progress.stageProgress) : 0;
          const threshold = formatCents(entry.thresholdCents);
          return (
            <li key={entry.level} className={classNames("mv-growth-level", `mv-growth-level--${entry.status}`)}>
              <span className="mv-growth-level__rail" aria-hidden="true">
                {entry.level > 1 && <span className={classNames("mv-growth-level__above", lit && "mv-growth-level__above--lit")} />}
                <span className="mv-growth-level__dot" />
                {entry.level < last && (
                  <span className="mv-growth-level__below">
                    <span style={{ height: `${below * 100}%` }} />
                  </span>
                )}
              </span>
              <span className="mv-growth-level__picture">
                <CrystalPicture snapshots={snapshots} progress={entry.preview} size={current ? 64 : 44} glyphSize={current ? 44 : 30} />
              </span>
              <div className="mv-growth-level__body">
                <div className="mv-growth-level__head">
                  <span className="mv-growth-level__number">{String(entry.level).padStart(2, "0")}</span>
                  <strong>{entry.level === last ? "MIREVAST" : levelName(entry.level)}</strong>
                  <span className="mv-growth-level__status">{t(`status.${entry.status}`)}</span>
                  <span className="mv-growth-level__threshold">
                    {entry.level === last ? t("levels.fromOpen", { amount: threshold }) : t("levels.from", { amount: threshold })}
                  </span>
                </div>
                <p>{t(`stories.${entry.level}`)}</p>
                {current && progress && !progress.isElite && progress.nextThresholdCents !== null && (
                  <div className="mv-growth-level__progress">
                    <span className="mv-growth-bar">
                      <span className="mv-growth-bar__fill" style={{ width: `${Math.max(1.5, progress.stageProgress * 100)}%` }} />
                    </span>
                    <span>
                      {Math.round(progress.stageProgress * 100)} % · {t("levels.now", { amount: formatCents(progress.monthlyRevenueCents) })}
                      {progress.nextThresholdCents > progress.monthlyRevenueCents &&
                        ` · ${t("levels.remaining", { amount: formatCents(progress.nextThresholdCents - progress.monthlyRevenueCents) })}`}
                    </span>
                  </div>
                )}
                {current && progress?.isElite && <p className="mv-growth-level__elite">{t("levels.elite")}</p>}
              </div>
            </li>
          );
        })}
      </ol>
    </section>
  );
}

// Where the business stands on the eleven growth levels, from the last 30 days' income.
export function GrowthPage() {
  const progress = useIncomeLevel();
  const entries = levelEntries(progress);
  const snapshots = useDiamondSnapshots(previews);
  return (
    <div className="mv-growth">
      <Hero progress={progress} />
      <Journey entries={entries} progress={progress} snapshots={snapshots} />
      <LevelList entries={entries} progress={progress} snapshots={snapshots} />
      {snapshots.capture}
    </div>
  );
}
