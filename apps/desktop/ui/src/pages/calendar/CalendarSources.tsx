import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import { decimalText } from "../../texts/percent";
import type { CalendarSource } from "./calendarTypes";

interface Props {
  sources: CalendarSource[];
  onRemove: (name: string) => void;
}

// The imported and subscribed calendars with their number of events; each can be removed.
export function CalendarSources({ sources, onRemove }: Props) {
  const { t } = useTranslation("calendar");
  if (sources.length === 0) return null;
  return (
    <Card className="mv-calendar__sources">
      <h2>{t("sources.title")}</h2>
      <ul>
        {sources.map(([name, count]) => (
          <li key={name}>
            <span className="mv-calendar__source-name">{name}</span>
            <Badge>{t("sources.count", { count, shown: decimalText(count, 0) })}</Badge>
            <Button
              variant="ghost"
              onClick={() => {
                if (window.confirm(t("sources.confirmRemove", { name }))) onRemove(name);
              }}
            >
              {t("sources.remove")}
            </Button>
          </li>
        ))}
      </ul>
    </Card>
  );
}
