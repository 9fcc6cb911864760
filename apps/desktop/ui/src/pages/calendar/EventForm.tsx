import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import { Input } from "../../components/Input";
import { Toggle } from "../../components/Toggle";
import type { NewEventRequest } from "./calendarTypes";
import { emptyDraft, eventRequest, type EventDraft } from "./eventForm";

interface Props {
  saving: boolean;
  onSave: (request: NewEventRequest) => Promise<void>;
  onCancel: () => void;
  onRefused: (text: string) => void;
}

// "Neuer Termin": the fields of one appointment, checked before anything is sent.
export function EventForm({ saving, onSave, onCancel, onRefused }: Props) {
  const { t } = useTranslation("calendar");
  const [draft, setDraft] = useState<EventDraft>(() => emptyDraft());
  const set = (change: Partial<EventDraft>) => setDraft((current) => ({ ...current, ...change }));
  const field = (key: keyof EventDraft, label: string, type = "text", placeholder?: string) => (
    <label className="mv-calendar__field">
      <span>{label}</span>
      <Input type={type} value={String(draft[key])} placeholder={placeholder} onChange={(e) => set({ [key]: e.target.value })} />
    </label>
  );
  const submit = () => {
    const request = eventRequest(draft);
    if (typeof request === "string") {
      onRefused(t(`form.${request}`));
      return;
    }
    void onSave(request);
  };
  return (
    <Card className="mv-calendar__form">
      <h2>{t("form.title")}</h2>
      {field("summary", t("form.summary"), "text", t("form.summaryPlaceholder"))}
      {field("date", t("form.date"), "date")}
      {!draft.allDay && (
        <>
          {field("time", t("form.time"), "time")}
          {field("endTime", t("form.endTime"), "time")}
          {field("timezone", t("form.timezone"))}
          <p className="mv-calendar__muted">{t("form.timezoneHint")}</p>
        </>
      )}
      <Toggle checked={draft.allDay} onChange={(allDay) => set({ allDay })} label={t("form.allDay")} />
      {field("location", t("form.location"))}
      <div className="mv-calendar__actions">
        <Button variant="primary" disabled={saving} onClick={submit}>
          {saving ? t("form.saving") : t("form.save")}
        </Button>
        <Button variant="ghost" onClick={onCancel}>
          {t("form.cancel")}
        </Button>
      </div>
    </Card>
  );
}
