import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import type { CheckItem } from "./codingTypes";

interface Props {
  items: CheckItem[];
  fixMessage: string | null;
  busy: boolean;
  onFix: (item: CheckItem) => void;
}

function placeOf(item: CheckItem): string {
  return item.line === null ? item.file : `${item.file}:${item.line}`;
}

// What the last check found, each item with its safe fix or the hint for a fix by hand.
export function CheckPanel({ items, fixMessage, busy, onFix }: Props) {
  const { t } = useTranslation("coding");
  return (
    <section className="mv-coding-check" aria-label={t("check.title")}>
      <h3>{t("check.title")}</h3>
      <p className="mv-coding-muted">
        {t("check.intro")} <em>{t("check.noBuild")}</em>
        {t("check.notCorrect")}
      </p>
      {fixMessage && <p className="mv-coding-fixed">{fixMessage}</p>}
      {items.length === 0 ? (
        <p>{t("check.nothing")}</p>
      ) : (
        <ul className="mv-coding-check__items">
          {items.map((item, index) => (
            <li key={`${item.file}-${item.line}-${item.message}-${index}`}>
              <span>
                {placeOf(item)} — {item.message}
              </span>
              {item.fix !== null ? (
                <Button disabled={busy} onClick={() => onFix(item)}>
                  {t("check.fix", { fix: item.fix })}
                </Button>
              ) : (
                <span className="mv-coding-muted">
                  {item.manual ? t("check.byHandHint", { hint: item.manual }) : t("check.byHand")}
                </span>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
