import { useTranslation } from "react-i18next";
import { addMonths, currentMonth, monthLabel, sameMonth, type Month } from "./month";

interface Props {
  month: Month;
  onChange: (month: Month) => void;
}

// One month back or forward; never past the current month.
export function MonthSwitcher({ month, onChange }: Props) {
  const { t } = useTranslation("banking");
  const atCurrent = sameMonth(month, currentMonth());
  const step = (by: number) => onChange(addMonths(month, by));
  return (
    <div className="mv-banking-month">
      <button type="button" className="mv-banking-month__step" aria-label={t("month.previous")} onClick={() => step(-1)}>
        ‹
      </button>
      <span className="mv-banking-month__label" data-testid="banking-month">
        {monthLabel(month)}
      </span>
      <button
        type="button"
        className="mv-banking-month__step"
        aria-label={t("month.next")}
        disabled={atCurrent}
        onClick={() => step(1)}
      >
        ›
      </button>
    </div>
  );
}
