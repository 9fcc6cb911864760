import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { hasWindowShell } from "../../client/transport";
import { Button } from "../../components/Button";
import { settingsApi } from "./api";
import { SettingError } from "./SettingError";

// A written file's path and, where the window shell can open files, "Datei öffnen".
export function OpenFileButton({ path }: { path: string }) {
  const { t } = useTranslation("settings");
  const [error, setError] = useState<string | null>(null);
  return (
    <div className="mv-settings-file">
      <code>{path}</code>
      {hasWindowShell() && (
        <Button onClick={() => settingsApi.openPath(path).catch((failure) => setError(errorMessage(failure)))}>
          {t("openFile")}
        </Button>
      )}
      <SettingError error={error} />
    </div>
  );
}
