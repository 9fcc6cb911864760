import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { CrystalPicture, type DiamondSnapshots } from "../../components/crystal/useDiamondSnapshots";
import { levelName } from "../../components/growthLevels";
import { bandPercent, countryFlag, rankBadge, representativeProgress } from "./rankingRules";
import type { RankingEntry } from "./rankingTypes";

// An entry as shown: the own one carries the live level and progress.
export interface ShownEntry extends RankingEntry {
  own: boolean;
}

export function EntryName({ entry }: { entry: RankingEntry }) {
  const { t } = useTranslation("ranking");
  return <>{entry.alias && !entry.isAnonymous ? entry.alias : t("anonymous")}</>;
}

export function EntryBadge({ rank, listed }: { rank: number; listed: number }) {
  const { t } = useTranslation("ranking");
  const badge = rankBadge(rank, listed);
  return badge ? <Badge tone={badge === "first" ? "success" : "accent"}>{t(`badge.${badge}`)}</Badge> : null;
}

export function EntryCrystal({ level, band, size, snapshots }: { level: number; band: number; size: number; snapshots: DiamondSnapshots }) {
  return <CrystalPicture snapshots={snapshots} progress={representativeProgress(level, band)} size={size} />;
}

interface Props {
  entries: ShownEntry[];
  listed: number;
  snapshots: DiamondSnapshots;
}

export function RankingList({ entries, listed, snapshots }: Props) {
  const { t } = useTranslation("ranking");
  return (
    <table className="mv-ranking-list">
      <thead>
        <tr>
          <th>{t("columns.rank")}</th>
          <th>{t("columns.name")}</th>
          <th>{t("columns.level")}</th>
          <th>{t("columns.progress")}</th>
          <th>{t("columns.stage")}</th>
        </tr>
      </thead>
      <tbody>
        {entries.map((entry) => (
          <tr key={entry.rank} className={entry.own ? "mv-ranking-list__own" : undefined}>
            <td className="mv-ranking-list__rank">#{entry.rank}</td>
            <td>
              <span className="mv-ranking-list__name">
                <EntryCrystal level={entry.level} band={entry.progressBand} size={28} snapshots={snapshots} />
                {countryFlag(entry.countryCode) && <span aria-hidden="true">{countryFlag(entry.countryCode)}</span>}
                <EntryName entry={entry} />
                <EntryBadge rank={entry.rank} listed={listed} />
              </span>
            </td>
            <td>
              {t("columns.level")} {entry.level}
            </td>
            <td>
              <span className="mv-ranking-bar" aria-hidden="true">
                <span style={{ width: `${Math.max(2, bandPercent(entry.progressBand))}%` }} />
              </span>
              {bandPercent(entry.progressBand)} %
            </td>
            <td>{levelName(entry.level)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
