import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { pageSize } from "./rankingApi";
import { germanNumber, pageRange } from "./rankingRules";

interface Props {
  offset: number;
  listed: number;
  busy: boolean;
  onOffset: (offset: number) => void;
}

// Back and on by a page of 25, with the range shown; only for a board longer than one page.
export function RankingPaging({ offset, listed, busy, onOffset }: Props) {
  const { t } = useTranslation("ranking");
  if (listed <= pageSize) return null;
  const range = pageRange(offset, pageSize, listed);
  return (
    <div className="mv-ranking-paging">
      <Button disabled={busy || offset === 0} onClick={() => onOffset(Math.max(0, offset - pageSize))}>
        {t("paging.back")}
      </Button>
      <span>{t("paging.range", { from: germanNumber(range.from), to: germanNumber(range.to), total: germanNumber(listed) })}</span>
      <Button disabled={busy || offset + pageSize >= listed} onClick={() => onOffset(offset + pageSize)}>
        {t("paging.next")}
      </Button>
    </div>
  );
}
