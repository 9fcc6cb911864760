import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { settingsApi, type ExportReport } from "../api";
import { OpenFileButton } from "../OpenFileButton";
import { SettingError } from "../SettingError";
import { useAction } from "../useAction";

export function ExportPanel() {
  const { t } = useTranslation("privacy");
  const [report, setReport] = useState<ExportReport | null>(null);
  const { running, error, run: runAction } = useAction();
  const run = async () => setReport((await runAction(settingsApi.exportAllData)) ?? report);
  return (
    <section className="mv-settings-panel">
      <h4 className="mv-settings-card__title">{t("export.title")}</h4>
      <p className="mv-settings-card__description">{t("export.description")}</p>
      <Button disabled={running} onClick={() => void run()}>
        {running ? t("export.running") : t("export.run")}
      </Button>
      <SettingError error={error} />
      {report && (
        <>
          <OpenFileButton path={report.path} />
          {report.complete ? (
            <p className="mv-settings-success">{t("export.complete", { count: report.documentsExported })}</p>
          ) : (
            <>
              <p className="mv-settings-error">{t("export.incomplete", { count: report.missing.length })}</p>
              <ul>
                {report.missing.map((item) => (
                  <li key={item}>{item}</li>
                ))}
              </ul>
            </>
          )}
        </>
      )}
    </section>
  );
}
