import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { settingsApi, useClientErrors, type ClientErrorEntry } from "../api";
import { formatGermanTime } from "../../../texts/formatTime";
import { SettingError } from "../SettingError";

function EntryList({ entries }: { entries: ClientErrorEntry[] }) {
  const { t } = useTranslation("settingsSecurity");
  return (
    <ul className="mv-diagnostics__list">
      {entries.map((entry, index) => (
        <li key={`${entry.occurredAt}-${index}`} className="mv-diagnostics__entry">
          <div className="mv-settings-muted">
            {entry.label ?? t("diagnostics.unknownArea")} · {formatGermanTime(entry.occurredAt, true, entry.occurredAt)} · v
            {entry.appVersion}
          </div>
          <pre className="mv-diagnostics__message">{entry.stack ? `${entry.message}\n${entry.stack}` : entry.message}</pre>
        </li>
      ))}
    </ul>
  );
}

// The interface's recorded crashes, kept on this PC only. The organisation and the change log
// come with their commands.
export function DiagnosticsCard() {
  const { t } = useTranslation("settingsSecurity");
  const listed = useClientErrors();
  // A failed read shows its failure, not what an earlier one answered.
  const entries = listed.error === null ? listed.data : null;
  const [open, setOpen] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const reload = () => void listed.reload();
  const clear = async () => {
    setError(null);
    try {
      await settingsApi.clearClientErrors();
      reload();
    } catch (failure) {
      setError(errorMessage(failure));
    }
  };

  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("diagnostics.title")}</h4>
        <Button variant="ghost" onClick={reload}>
          {t("diagnostics.refresh")}
        </Button>
      </div>
      <p className="mv-settings-card__description">{t("diagnostics.description")}</p>
      <SettingError error={listed.error ?? error} />
      {listed.loading && <p className="mv-settings-muted">{t("diagnostics.loading")}</p>}
      {entries?.length === 0 && (
        <p className="mv-settings-muted">{t("diagnostics.none")}</p>
      )}
      {entries && entries.length > 0 && (
        <>
          <div className="mv-settings-actions">
            <Button onClick={() => setOpen(!open)}>
              {t("diagnostics.count", { count: entries.length })}
              {open ? t("diagnostics.hide") : t("diagnostics.show")}
            </Button>
            <Button variant="ghost" onClick={() => void clear()}>
              {t("diagnostics.clear")}
            </Button>
          </div>
          {open && <EntryList entries={entries} />}
        </>
      )}
    </Card>
  );
}
