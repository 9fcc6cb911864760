import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { DiamondGlyph } from "../../components/DiamondGlyph";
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

export function EntryCrystal({ level, band, size }: { level: number; band: number; size: number }) {
  return <DiamondGlyph overallProgress={representativeProgress(level, band)} size={size} />;
}

interface Props {
  entries: ShownEntry[];
  listed: number;
}

export function RankingList({ entries, listed }: Props) {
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
                <EntryCrystal level={entry.level} band={entry.progressBand} size={28} />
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
