import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { FileDropHint, FileDropZone } from "../../../components/FileDropZone";
import { droppedFile, pickedFileArguments, pickFile, saveFileDialog, type PickedFile } from "../../../components/fileDialogs";
import { saveDownload } from "../../../components/fileDownload";
import { hasWindowShell } from "../../../client/transport";
import { Input } from "../../../components/Input";
import { bumpDomains } from "../../../refresh/domainStore";
import { settingsApi } from "../api";
import { SettingError } from "../SettingError";
import { backupExtension, defaultBackupName, isBackupPasswordLongEnough } from "./backupRules";

type Outcome = { ok: boolean; text: string } | null;

interface PanelProps {
  part: "create" | "restore";
  // The refusal's text key for a password that cannot be used, else null.
  refusal: (password: string) => string | null;
  // Runs on the dropped file, else asks for one; answers the success text, or null when the
  // dialog was cancelled.
  perform: (password: string, dropped: PickedFile | null) => Promise<string | null>;
  footnote?: string;
  // Whether a file may be dropped on the panel instead of chosen.
  takesDrop?: boolean;
}

// A password, a button that opens the file dialog, and the outcome under them.
function BackupPanel({ part, refusal, perform, footnote, takesDrop = false }: PanelProps) {
  const { t } = useTranslation("backup");
  const [password, setPassword] = useState("");
  const [running, setRunning] = useState(false);
  const [outcome, setOutcome] = useState<Outcome>(null);

  const run = async (dropped: PickedFile | null = null) => {
    if (running) return;
    const refused = refusal(password);
    if (refused) {
      setOutcome({ ok: false, text: t(refused) });
      return;
    }
    setOutcome(null);
    setRunning(true);
    try {
      const done = await perform(password, dropped);
      if (done) {
        setPassword("");
        setOutcome({ ok: true, text: done });
      }
    } catch (failure) {
      setOutcome({ ok: false, text: errorMessage(failure) });
    } finally {
      setRunning(false);
    }
  };

  const content = (
    <>
      <h4 className="mv-settings-card__title">{t(`${part}.title`)}</h4>
      <p className="mv-settings-card__description">{t(`${part}.description`)}</p>
      <div className="mv-settings-inline">
        <label className="mv-settings-field">
          {t(`${part}.password`)}
          <Input type="password" autoComplete="off" value={password} onChange={(event) => setPassword(event.target.value)} />
        </label>
        <Button variant={part === "create" ? "primary" : "secondary"} disabled={running} onClick={() => void run()}>
          {running ? t(`${part}.running`) : t(`${part}.${part === "create" && !hasWindowShell() ? "download" : "run"}`)}
        </Button>
      </div>
      {outcome?.ok && <p className="mv-settings-success">{outcome.text}</p>}
      <SettingError error={outcome && !outcome.ok ? outcome.text : null} />
      {footnote && <p className="mv-settings-muted">{footnote}</p>}
      {takesDrop && <FileDropHint />}
    </>
  );
  return takesDrop ? (
    <FileDropZone className="mv-settings-panel" onFiles={(files) => void run(droppedFile(files))}>
      {content}
    </FileDropZone>
  ) : (
    <section className="mv-settings-panel">{content}</section>
  );
}

export function BackupCard() {
  const { t } = useTranslation("backup");
  const filters = [{ name: t("filterName"), extensions: [backupExtension] }];

  const create = async (password: string) => {
    if (!hasWindowShell()) {
      const file = await settingsApi.downloadBackup(password, defaultBackupName());
      saveDownload(file);
      bumpDomains("settings");
      return t("create.downloaded", { name: file.fileName });
    }
    const path = await saveFileDialog({ defaultPath: defaultBackupName(), filters });
    if (!path) return null;
    await settingsApi.createBackup(password, path);
    bumpDomains("settings");
    return t("create.saved", { path });
  };
  const restore = async (password: string, dropped: PickedFile | null) => {
    const picked = dropped ?? (await pickFile({ filters }));
    if (!picked) return null;
    await settingsApi.stageRestore(password, await pickedFileArguments(picked, "backupPath"));
    return t("restore.staged");
  };

  return (
    <Card className="mv-settings-card">
      <BackupPanel
        part="create"
        refusal={(password) => (isBackupPasswordLongEnough(password) ? null : "create.tooShort")}
        perform={create}
        footnote={t("create.notStored")}
      />
      <BackupPanel part="restore" refusal={(password) => (password === "" ? "restore.noPassword" : null)} perform={restore} takesDrop />
    </Card>
  );
}
