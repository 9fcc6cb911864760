import { levelLine, type GrowthProgress } from "../growthLevels";

const euros = (cents: number) => new Intl.NumberFormat("de-DE", { maximumFractionDigits: 0 }).format(Math.floor(cents / 100));

// The level in capitals and, below it unless at the top, the month's revenue against the next
// threshold and the share of the level done.
export function LevelReadout({ progress }: { progress: GrowthProgress }) {
  return (
    <div className="mv-level-readout" data-level={progress.stage}>
      <span className="mv-level-readout__line">{levelLine(progress.stage).toUpperCase()}</span>
      {!progress.isElite && progress.nextThresholdCents !== null && (
        <span className="mv-level-readout__figures">
          {euros(progress.monthlyRevenueCents)} / {euros(progress.nextThresholdCents)} € · {Math.round(progress.stageProgress * 100)}%
        </span>
      )}
    </div>
  );
}
