import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import { decimalText } from "../../texts/percent";
import type { CalendarSource } from "./calendarTypes";

interface Props {
  sources: CalendarSource[];
  // The subscriptions' names by their source keys; a source without one shows its own name.
  feedNames: Record<string, string>;
  onRemove: (name: string) => void;
}

// The imported and subscribed calendars with their number of events; each can be removed.
export function CalendarSources({ sources, feedNames, onRemove }: Props) {
  const { t } = useTranslation("calendar");
  if (sources.length === 0) return null;
  return (
    <Card className="mv-calendar__sources">
      <h2>{t("sources.title")}</h2>
      <ul>
        {sources.map(([source, count]) => {
          const name = feedNames[source] ?? source;
          return (
            <li key={source}>
              <span className="mv-calendar__source-name">{name}</span>
              <Badge>{t("sources.count", { count, shown: decimalText(count, 0) })}</Badge>
              <Button
                variant="ghost"
                onClick={() => {
                  if (window.confirm(t("sources.confirmRemove", { name }))) onRemove(source);
                }}
              >
                {t("sources.remove")}
              </Button>
            </li>
          );
        })}
      </ul>
    </Card>
  );
}
