import { useTranslation } from "react-i18next";
import type { DiamondSnapshots } from "../../components/crystal/useDiamondSnapshots";
import { levelName } from "../../components/growthLevels";
import { EntryBadge, EntryCrystal, EntryName, type ShownEntry } from "./RankingList";
import { bandPercent } from "./rankingRules";

// The stones of the first three places by rank: size and how far each is raised.
const stones = [
  { place: 2, size: 96, raise: 20 },
  { place: 1, size: 128, raise: 44 },
  { place: 3, size: 88, raise: 8 },
] as const;

function Ring({ band }: { band: number }) {
  const circumference = 2 * Math.PI * 16;
  return (
    <svg className="mv-ranking-ring" width="40" height="40" viewBox="0 0 40 40" aria-hidden="true">
      <circle cx="20" cy="20" r="16" fill="none" strokeWidth="4" className="mv-ranking-ring__track" />
      <circle
        cx="20"
        cy="20"
        r="16"
        fill="none"
        strokeWidth="4"
        strokeDasharray={`${(bandPercent(band) / 100) * circumference} ${circumference}`}
        transform="rotate(-90 20 20)"
        className="mv-ranking-ring__fill"
      />
    </svg>
  );
}

export function RankingPodium({ top, listed, snapshots }: { top: ShownEntry[]; listed: number; snapshots: DiamondSnapshots }) {
  const { t } = useTranslation("ranking");
  return (
    <div className="mv-ranking-podium" data-testid="ranking-podium">
      {stones.map(({ place, size, raise }) => {
        const entry = top[place - 1];
        return (
          <div key={place} className="mv-ranking-podium__stone" style={{ marginBottom: raise }}>
            {entry ? (
              <>
                <EntryCrystal level={entry.level} band={entry.progressBand} size={size} snapshots={snapshots} />
                <strong>
                  #{place} <EntryName entry={entry} />
                </strong>
                <EntryBadge rank={entry.rank} listed={listed} />
                <span className="mv-ranking-podium__level">
                  <Ring band={entry.progressBand} />L{entry.level} · {bandPercent(entry.progressBand)} %
                </span>
                <span className="mv-ranking-podium__name">{levelName(entry.level)}</span>
              </>
            ) : (
              <span className="mv-ranking-podium__free">
                #{place} {t("free")}
              </span>
            )}
          </div>
        );
      })}
    </div>
  );
}
