import { useState } from "react";
import { useTranslation } from "react-i18next";
import { isCloudActive } from "../../../client/types";
import { hasWindowShell } from "../../../client/transport";
import { useCloudSession } from "../../../client/useCloudSession";
import { Button } from "../../../components/Button";
import { settingsApi, type ExportReport } from "../api";
import { OpenFileButton } from "../OpenFileButton";
import { ExportDownload } from "./ExportDownload";
import { SettingError } from "../SettingError";
import { useAction } from "../useAction";

// The export holds what lies on this computer. Signed in, the account's business records live in
// the cloud and are not in it: the panel says so beside the file's standing.
export function ExportPanel() {
  const { t } = useTranslation("privacy");
  const cloud = isCloudActive(useCloudSession());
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
          {hasWindowShell() ? <OpenFileButton path={report.path} /> : <ExportDownload report={report} />}
          {cloud && <p className="mv-settings-muted">{t("export.cloudNotIncluded")}</p>}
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
