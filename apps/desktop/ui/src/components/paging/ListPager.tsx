import { useTranslation } from "react-i18next";
import { Button } from "../Button";
import type { PagedQuery } from "./usePagedQuery";

const count = (value: number) => value.toLocaleString("de-DE");

// "{from}–{to} von {total}" of the rows shown, with "Zurück" and "Weiter", disabled at the ends
// and while a page loads (the range follows with its rows); nothing while the whole list fits
// on one page. Without a counted total, "Weiter" stays open while pages come back full.
export function ListPager<T>({ list }: { list: PagedQuery<T> }) {
  const { t } = useTranslation("shell");
  const page = list.query.data;
  if (!page) return null;
  const shown = page.items.length;
  const to = page.offset + shown;
  const more = page.total === null ? shown === list.pageSize : to < page.total;
  if (page.offset === 0 && !more) return null;
  const busy = list.query.pending;
  const from = shown === 0 ? 0 : page.offset + 1;
  return (
    <nav className="mv-list-pager" aria-label={t("paging.label")}>
      <span className="mv-list-pager__range">
        {page.total === null
          ? t("paging.rangeOpen", { from: count(from), to: count(to) })
          : t("paging.range", { from: count(from), to: count(to), total: count(page.total) })}
      </span>
      <Button disabled={busy || page.offset === 0} onClick={list.previous}>
        {t("paging.back")}
      </Button>
      <Button disabled={busy || !more} onClick={list.next}>
        {t("paging.next")}
      </Button>
    </nav>
  );
}
