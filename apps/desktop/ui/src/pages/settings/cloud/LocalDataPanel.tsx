import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { settingsApi, useLocalDataFound, type MigrationReport } from "../api";
import { SettingError } from "../SettingError";
import { useAction } from "../useAction";
import { foundItems, hasMigrationFailures, migrationSummary } from "./migrationText";

// What local data exists to copy into the cloud account; a failed check shows nothing.
export function LocalDataPanel() {
  const { t } = useTranslation("settingsCloud");
  const found = useLocalDataFound().data;
  const { running, error, run } = useAction();
  const [report, setReport] = useState<MigrationReport | null>(null);
  if (found === null) return null;
  const items = foundItems(found, t);
  if (items.length === 0) return null;

  const migrate = async () => setReport((await run(settingsApi.migrateLocalData)) ?? report);

  return (
    <section className="mv-settings-panel mv-settings-notice">
      <h4 className="mv-settings-card__title">{t("migration.title")}</h4>
      <ul>
        {items.map((item) => (
          <li key={item}>{item}</li>
        ))}
      </ul>
      <p className="mv-settings-muted">{t("migration.description")}</p>
      <p className="mv-settings-muted">{t("migration.keptLocal")}</p>
      <Button variant="primary" disabled={running} onClick={() => void migrate()}>
        {running ? t("migration.running") : t("migration.run")}
      </Button>
      {report && (
        <Badge tone={hasMigrationFailures(report) ? "warning" : "success"}>{migrationSummary(report, t)}</Badge>
      )}
      <SettingError error={error} />
    </section>
  );
}
