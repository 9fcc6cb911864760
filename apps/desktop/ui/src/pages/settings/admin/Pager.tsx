import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { pageRange } from "./adminFormat";
import type { PagedList } from "./usePagedList";

// "{from}–{to} von {total}" with "Zurück" and "Weiter", disabled at the ends and while loading.
export function Pager<T>({ list }: { list: PagedList<T> }) {
  const { t } = useTranslation("settingsSecurity");
  if (!list.page) return null;
  const range = pageRange(list.offset, list.page.rows.length, list.page.total);
  return (
    <div className="mv-admin__pager">
      <span>{t("admin.paging.range", range)}</span>
      <Button disabled={list.loading || list.offset === 0} onClick={list.previous}>
        {t("admin.paging.back")}
      </Button>
      <Button disabled={list.loading || range.to >= range.total} onClick={list.next}>
        {t("admin.paging.next")}
      </Button>
    </div>
  );
}
