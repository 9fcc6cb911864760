import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { settingsApi, type CloudImportReport } from "../api";

// "Aus der Cloud übernehmen": what other devices said reaches this device's copy only here.
export function CloudImport({ act }: { act: (action: () => Promise<unknown>) => Promise<boolean> }) {
  const { t } = useTranslation("memory");
  const [running, setRunning] = useState(false);
  const [report, setReport] = useState<CloudImportReport | null>(null);
  const start = async () => {
    setRunning(true);
    setReport(null);
    await act(async () => setReport(await settingsApi.importCloudMemories()));
    setRunning(false);
  };
  return (
    <div className="mv-settings-panel">
      <Button disabled={running} onClick={() => void start()}>
        {running ? t("importing") : t("import")}
      </Button>
      {report && (
        <p className="mv-settings-success" role="status">
          {t("importResult", { ...report })}
          {report.localOnly > 0 && t("importLocalOnly", { localOnly: report.localOnly })}
        </p>
      )}
    </div>
  );
}
