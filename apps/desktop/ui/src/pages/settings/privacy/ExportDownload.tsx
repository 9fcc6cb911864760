import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { downloadKeptFile, fileNameOf } from "../../../components/fileDownload";
import type { ExportReport } from "../api";
import { SettingError } from "../SettingError";
import { useAction } from "../useAction";

// The whole export for a browser, which cannot reach the folder it lies in: the document, then
// every original's copy under the name the document gives it, one file after the other, so that
// no more than one is held at a time.
export function ExportDownload({ report }: { report: ExportReport }) {
  const { t } = useTranslation("privacy");
  const files = [report.path, ...report.originals];
  const [handed, setHanded] = useState<number | null>(null);
  const { running, error, run } = useAction();
  const download = () =>
    run(async () => {
      setHanded(0);
      for (const [index, path] of files.entries()) {
        await downloadKeptFile(path, fileNameOf(path));
        setHanded(index + 1);
      }
    });
  const progress = { done: handed ?? 0, total: files.length };
  return (
    <div className="mv-settings-file">
      <Button disabled={running} onClick={() => void download()}>
        {running ? t("export.downloading", progress) : t("export.download", { count: files.length })}
      </Button>
      {!running && handed === files.length && (
        <p className="mv-settings-success">
          {report.originals.length === 0 ? t("export.downloadedAlone") : t("export.downloaded", { count: report.originals.length })}
        </p>
      )}
      <SettingError error={error && t("export.downloadFailed", { ...progress, error })} />
    </div>
  );
}
