import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { Button } from "../../components/Button";
import { CalendarReadingNotes } from "../../components/calendarNotes/CalendarReadingNotes";
import { FileDropHint, FileDropZone } from "../../components/FileDropZone";
import { droppedFile, pickedFileArguments, pickFile, type PickedFile } from "../../components/fileDialogs";
import { usePagedQuery, type ListWindow } from "../../components/paging/usePagedQuery";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { decimalText } from "../../texts/percent";
import { calendarApi } from "./calendarApi";
import { CalendarSources } from "./CalendarSources";
import type { ImportAnswer } from "./calendarTypes";
import { EventForm } from "./EventForm";
import { upcomingRange } from "./eventForm";
import { UpcomingEvents } from "./UpcomingEvents";
import "./calendar.css";
import { registerCalendarTexts } from "./texts/registerCalendarTexts";

registerCalendarTexts();

const bump = () => bumpDomains("calendar");

// The appointments of the next three months from imported files, subscribed calendars and the
// app itself; importing a file (chosen, or dropped on the head) with what its reading could only
// guess or left out, creating and deleting own appointments, removing a calendar.
export function CalendarPage() {
  const { t } = useTranslation("calendar");
  const readEvents = useCallback((window: ListWindow) => {
    const range = upcomingRange();
    return calendarApi.events(range.from, range.to, window);
  }, []);
  // The events and the calendars are read apart: one failing leaves the other shown.
  const list = usePagedQuery("calendar", readEvents);
  const events = list.query;
  const sources = useDomainQuery("calendar", calendarApi.sources);
  // Only names: a failed read leaves the source keys shown.
  const feedNames = useDomainQuery("calendar", calendarApi.feedNames);
  const [actionError, setActionError] = useState<string | null>(null);
  const [formOpen, setFormOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [importing, setImporting] = useState(false);
  // What the last import brought in and could only guess or left out, until the next action.
  const [imported, setImported] = useState<ImportAnswer | null>(null);

  const act = async (work: () => Promise<unknown>) => {
    setActionError(null);
    setImported(null);
    try {
      await work();
      bump();
      return true;
    } catch (failure) {
      setActionError(errorMessage(failure));
      return false;
    }
  };

  const importPicked = async (picked: PickedFile) => {
    setImporting(true);
    await act(async () => setImported(await calendarApi.importFile(await pickedFileArguments(picked, "sourcePath"))));
    setImporting(false);
  };
  const importFile = async () => {
    const picked = await pickFile({ filters: [{ name: t("filterName"), extensions: ["ics"] }] });
    if (picked) await importPicked(picked);
  };
  const importDropped = (files: File[]) => {
    if (!importing) void importPicked(droppedFile(files));
  };

  const openForm = () => {
    setActionError(null);
    setImported(null);
    setFormOpen(true);
  };

  return (
    <div className="mv-calendar">
      <FileDropZone className="mv-calendar__head" onFiles={importDropped}>
        <div>
          <h1>{t("title")}</h1>
          <p>{t("intro")}</p>
          <FileDropHint />
        </div>
        <div className="mv-calendar__actions">
          <Button variant="primary" disabled={saving} onClick={openForm}>
            {t("newEvent")}
          </Button>
          <Button disabled={importing} onClick={() => void importFile()}>
            {importing ? t("importing") : t("import")}
          </Button>
        </div>
      </FileDropZone>
      {actionError && (
        <p className="mv-calendar__error" role="alert">
          {actionError}
        </p>
      )}
      {imported && (
        <div className="mv-calendar__imported" role="status">
          <p>{t("imported", { source: imported.source, count: imported.written, shown: decimalText(imported.written, 0) })}</p>
          <CalendarReadingNotes notes={imported} />
        </div>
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
        <CalendarSources sources={sources.data ?? []} feedNames={feedNames.data ?? {}} onRemove={(name) => void act(() => calendarApi.removeSource(name))} />
        <UpcomingEvents
          list={list}
          {...upcomingRange()}
          loadError={events.error ?? sources.error}
          onRetry={() => {
            void events.reload();
            void sources.reload();
          }}
          onDelete={(event) => void act(() => calendarApi.remove(event.id))}
        />
      </div>
    </div>
  );
}
