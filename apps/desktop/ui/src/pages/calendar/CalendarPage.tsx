import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { errorMessage } from "../../client/errors";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import { openFileDialog } from "../../components/fileDialogs";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainReload } from "../../refresh/useDomainReload";
import { useRequestGuard } from "../../refresh/useRequestGuard";
import { settingsPath } from "../../navigation/pageDefinitions";
import { calendarApi } from "./calendarApi";
import { ownSource, type CalendarEvent, type CalendarSource } from "./calendarTypes";
import { EventForm } from "./EventForm";
import { upcomingRange } from "./eventForm";
import { EventLine } from "./EventLine";
import "./calendar.css";
import { registerCalendarTexts } from "./texts/registerCalendarTexts";

registerCalendarTexts();

const bump = () => bumpDomains("calendar");

// The appointments of the next three months from imported files, subscribed calendars and the
// app itself; importing a file, creating and deleting own appointments, removing a calendar.
export function CalendarPage() {
  const { t } = useTranslation("calendar");
  const navigate = useNavigate();
  const guard = useRequestGuard();
  const [events, setEvents] = useState<CalendarEvent[]>([]);
  const [sources, setSources] = useState<CalendarSource[]>([]);
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [actionError, setActionError] = useState<string | null>(null);
  const [formOpen, setFormOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [importing, setImporting] = useState(false);

  const load = useCallback(async () => {
    const current = guard();
    const range = upcomingRange();
    const [listed, calendars] = await Promise.allSettled([calendarApi.events(range.from, range.to), calendarApi.sources()]);
    if (!current()) return true;
    setLoading(false);
    if (listed.status === "fulfilled") setEvents(listed.value);
    if (calendars.status === "fulfilled") setSources(calendars.value);
    const failure = listed.status === "rejected" ? listed.reason : calendars.status === "rejected" ? calendars.reason : null;
    setLoadError(failure === null ? null : errorMessage(failure));
    return failure === null;
  }, [guard]);
  useDomainReload("calendar", load);

  const act = async (work: () => Promise<unknown>) => {
    setActionError(null);
    try {
      await work();
      bump();
      return true;
    } catch (failure) {
      setActionError(errorMessage(failure));
      return false;
    }
  };

  const importFile = async () => {
    const chosen = await openFileDialog({ filters: [{ name: t("filterName"), extensions: ["ics"] }] });
    const path = Array.isArray(chosen) ? chosen[0] : chosen;
    if (!path) return;
    setImporting(true);
    await act(() => calendarApi.importFile(path));
    setImporting(false);
  };

  const openForm = () => {
    setActionError(null);
    setFormOpen(true);
  };

  return (
    <div className="mv-calendar">
      <header className="mv-calendar__head">
        <div>
          <h1>{t("title")}</h1>
          <p>{t("intro")}</p>
        </div>
        <div className="mv-calendar__actions">
          <Button variant="primary" disabled={saving} onClick={openForm}>
            {t("newEvent")}
          </Button>
          <Button disabled={importing} onClick={() => void importFile()}>
            {importing ? t("importing") : t("import")}
          </Button>
        </div>
      </header>
      {actionError && (
        <p className="mv-calendar__error" role="alert">
          {actionError}
        </p>
      )}
      {formOpen && (
        <EventForm
          saving={saving}
          onCancel={() => setFormOpen(false)}
          onRefused={setActionError}
          onSave={async (request) => {
            setSaving(true);
            const saved = await act(() => calendarApi.create(request));
            setSaving(false);
            if (saved) setFormOpen(false);
          }}
        />
      )}
      <div className="mv-calendar__columns">
        {sources.length > 0 && (
          <Card className="mv-calendar__sources">
            <h2>{t("sources.title")}</h2>
            <ul>
              {sources.map(([name, count]) => (
                <li key={name}>
                  <span className="mv-calendar__source-name">{name}</span>
                  <Badge>{t("sources.count", { count })}</Badge>
                  <Button
                    variant="ghost"
                    onClick={() => {
                      if (window.confirm(t("sources.confirmRemove", { name }))) void act(() => calendarApi.removeSource(name));
                    }}
                  >
                    {t("sources.remove")}
                  </Button>
                </li>
              ))}
            </ul>
          </Card>
        )}
        <Card className="mv-calendar__upcoming">
          <h2>{t("upcoming.title")}</h2>
          {loadError && (
            <p className="mv-calendar__error" role="alert">
              {t("upcoming.failed", { reason: loadError })}{" "}
              <Button variant="ghost" onClick={() => void load()}>
                {t("upcoming.retry")}
              </Button>
            </p>
          )}
          {loading ? (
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
              {events.map((event) => (
                <EventLine
                  key={event.id}
                  event={event}
                  onDelete={
                    event.source === ownSource
                      ? () => {
                          const summary = event.summary || t("upcoming.untitled");
                          if (window.confirm(t("upcoming.confirmDelete", { summary }))) void act(() => calendarApi.remove(event.id));
                        }
                      : undefined
                  }
                />
              ))}
            </ul>
          )}
        </Card>
      </div>
    </div>
  );
}
