import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import type { RankingPeriod } from "./rankingTypes";
import type { RankingBoardView } from "./useRankingBoard";

const periods: RankingPeriod[] = ["current", "alltime"];

interface Props {
  view: RankingBoardView;
  profileOpen: boolean;
  onProfile: () => void;
}

// The period, the name search and the country that choose what the board lists.
export function RankingFilters({ view, profileOpen, onProfile }: Props) {
  const { t } = useTranslation("ranking");
  return (
    <div className="mv-ranking-filters">
      <div className="mv-ranking-periods" role="group" aria-label={t("period.label")}>
        {periods.map((option) => (
          <Button key={option} variant={option === view.period ? "primary" : "secondary"} aria-pressed={option === view.period} onClick={() => view.choosePeriod(option)}>
            {t(`period.${option}`)}
          </Button>
        ))}
      </div>
      <Input type="search" aria-label={t("search")} placeholder={t("search")} value={view.searchText} onChange={(event) => view.setSearchText(event.currentTarget.value)} />
      <Input
        className="mv-ranking-country"
        aria-label={t("country")}
        placeholder={t("country")}
        maxLength={2}
        value={view.countryText}
        onChange={(event) => view.setCountryText(event.currentTarget.value)}
      />
      <Button aria-expanded={profileOpen} onClick={onProfile}>
        {t("profileButton")}
      </Button>
    </div>
  );
}
