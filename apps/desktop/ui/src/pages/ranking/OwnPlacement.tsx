import { useTranslation } from "react-i18next";
import type { DiamondSnapshots } from "../../components/crystal/useDiamondSnapshots";
import { EntryCrystal } from "./RankingList";
import { germanNumber } from "./rankingRules";
import type { RankingStanding } from "./rankingStanding";

interface Props {
  standing: RankingStanding;
  levelText: string;
  positionText: string;
  snapshots: DiamondSnapshots;
}

// The account's own rank, level with its progress, and position among all.
export function OwnPlacement({ standing, levelText, positionText, snapshots }: Props) {
  const { t } = useTranslation("ranking");
  return (
    <div className="mv-ranking-own" data-testid="ranking-own">
      <EntryCrystal level={standing.level} band={standing.progress} size={48} snapshots={snapshots} />
      <div>
        <span className="mv-readout__label">{t("own.rank")}</span>
        <strong>{standing.rank !== null ? `#${germanNumber(standing.rank)}` : t("own.notListed")}</strong>
        {standing.behind && <span className="mv-ranking-own__behind">{t("own.behind")}</span>}
      </div>
      <div>
        <span className="mv-readout__label">{t("own.level")}</span>
        <strong>{levelText}</strong>
        <span className="mv-ranking-bar" aria-hidden="true">
          <span style={{ width: `${Math.max(2, Math.round(standing.progress * 100))}%` }} />
        </span>
      </div>
      <div>
        <span className="mv-readout__label">{t("own.position")}</span>
        <strong>{positionText}</strong>
      </div>
    </div>
  );
}
