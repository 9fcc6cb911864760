import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import { ListPager } from "../../components/paging/ListPager";
import type { PagedQuery } from "../../components/paging/usePagedQuery";
import { settingsPath } from "../../navigation/pageDefinitions";
import { ownSource, type CalendarEvent } from "./calendarTypes";
import { listedDays } from "./eventDays";
import { EventLine } from "./EventLine";

interface Props {
  list: PagedQuery<CalendarEvent>;
  from: string;
  to: string;
  loadError: string | null;
  onRetry: () => void;
  onDelete: (event: CalendarEvent) => void;
}

// The appointments of the next three months from `from` up to `to`, one of several days on each
// of its days; only the app's own ones can be deleted here.
export function UpcomingEvents({ list, from, to, loadError, onRetry, onDelete }: Props) {
  const { t } = useTranslation("calendar");
  const events = list.rows;
  const navigate = useNavigate();
  return (
    <Card className="mv-calendar__upcoming">
      <h2>{t("upcoming.title")}</h2>
      {loadError && (
        <p className="mv-calendar__error" role="alert">
          {t("upcoming.failed", { reason: loadError })}{" "}
          <Button variant="ghost" onClick={onRetry}>
            {t("upcoming.retry")}
          </Button>
        </p>
      )}
      {list.query.loading ? (
        <p className="mv-calendar__muted">{t("upcoming.loading")}</p>
      ) : events.length === 0 ? (
        <div className="mv-calendar__empty">
          <p>{t("upcoming.empty")}</p>
          <Button variant="ghost" onClick={() => void navigate(settingsPath, { state: { category: "calendar" } })}>
            {t("upcoming.connect")}
          </Button>
        </div>
      ) : (
        <ul className="mv-calendar__events">
          {listedDays(events, from, to).map(({ event, startsAt, part, key }) => (
            <EventLine
              key={key}
              event={event}
              startsAt={startsAt}
              part={part}
              onDelete={
                event.source === ownSource
                  ? () => {
                      const summary = event.summary || t("upcoming.untitled");
                      if (window.confirm(t("upcoming.confirmDelete", { summary }))) onDelete(event);
                    }
                  : undefined
              }
            />
          ))}
        </ul>
      )}
      <ListPager list={list} />
    </Card>
  );
}
