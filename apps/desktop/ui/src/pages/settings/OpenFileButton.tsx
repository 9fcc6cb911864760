import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { hasWindowShell } from "../../client/transport";
import { Button } from "../../components/Button";
import { downloadKeptFile, fileNameOf } from "../../components/fileDownload";
import { settingsApi } from "./api";
import { SettingError } from "./SettingError";

// A written file: in the window its path and "Datei öffnen"; in a browser, which cannot reach
// the path, a download under the file's name.
export function OpenFileButton({ path }: { path: string }) {
  const { t } = useTranslation("settings");
  const [error, setError] = useState<string | null>(null);
  const shell = hasWindowShell();
  const fail = (failure: unknown) => setError(errorMessage(failure));
  return (
    <div className="mv-settings-file">
      {shell ? (
        <>
          <code>{path}</code>
          <Button onClick={() => settingsApi.openPath(path).catch(fail)}>{t("openFile")}</Button>
        </>
      ) : (
        <Button onClick={() => downloadKeptFile(path, fileNameOf(path)).catch(fail)}>
          {t("downloadFile", { name: fileNameOf(path) })}
        </Button>
      )}
      <SettingError error={error} />
    </div>
  );
}
