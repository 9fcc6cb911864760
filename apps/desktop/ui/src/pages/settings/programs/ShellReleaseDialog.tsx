import { useCallback, useState } from "react";
import { createPortal } from "react-dom";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Button } from "../../../components/Button";
import { openFileDialog } from "../../../components/fileDialogs";
import { useBusyDialog } from "../../../components/useBusyDialog";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { programsApi, type AppAccessEntry } from "./programsApi";

// Releasing a shell to run commands: where it may write, the folders the user adds to that, and
// the decision with both. A refusal (a folder it may not write) keeps the dialog open with the
// folders as they were.
export function ShellReleaseDialog({
  entry,
  capabilities,
  onDone,
  onClose,
}: {
  entry: AppAccessEntry;
  capabilities: string[];
  onDone: (list: AppAccessEntry[]) => void;
  onClose: () => void;
}) {
  const { t } = useTranslation("appAccess");
  const read = useCallback(() => programsApi.shellFolders(entry.appKey), [entry.appKey]);
  const folders = useDomainQuery("appControl", read);
  // What the user changed of the named folders; until then, those stored.
  const [edited, setEdited] = useState<string[] | null>(null);
  const named = edited ?? folders.data?.named ?? null;
  const { dialog, running, setRunning, close } = useBusyDialog(onClose);
  const [error, setError] = useState<string | null>(null);
  const releasing = !entry.capabilities.includes("shell");

  // A refusal speaks of the folders as they were: once they change it no longer stands.
  const edit = (folders: string[]) => {
    setEdited(folders);
    setError(null);
  };
  const add = async () => {
    const chosen = await openFileDialog({ title: t("shellRelease.chooseFolder"), directory: true });
    const folder = Array.isArray(chosen) ? chosen[0] : chosen;
    if (folder && named !== null && !named.includes(folder)) edit([...named, folder]);
  };
  const confirm = async () => {
    if (named === null) return;
    setRunning(true);
    setError(null);
    try {
      onDone(await programsApi.releaseShell(entry.appKey, capabilities, named));
    } catch (failure) {
      setError(errorMessage(failure));
      setRunning(false);
    }
  };

  // Over the whole window: the settings card's blur would hold a fixed overlay within the card,
  // whose middle lies out of sight on a long page.
  return createPortal(
    <div className="mv-overlay" onClick={(event) => event.target === event.currentTarget && close()}>
      <div ref={dialog} className="mv-overlay__panel mv-programs__dialog" role="dialog" aria-modal="true" aria-labelledby="mv-shell-release-title">
        <h3 id="mv-shell-release-title">{t(releasing ? "shellRelease.title" : "shellRelease.editTitle", { name: entry.displayName })}</h3>
        <p>{t("shellRelease.where")}</p>
        <p className="mv-settings-muted">{t("shellRelease.reads")}</p>
        {folders.loading && <p className="mv-settings-muted">{t("shellRelease.loading")}</p>}
        {folders.error && folders.data === null && (
          <p className="mv-settings-error" role="alert">
            {t("shellRelease.unreadable", { reason: folders.error })}
          </p>
        )}
        {folders.data && named !== null && (
          <>
            <h4>{t("shellRelease.standardTitle")}</h4>
            <ul className="mv-programs__folders" aria-label={t("shellRelease.standardTitle")}>
              {folders.data.standard.map((folder) => (
                <li key={folder}>
                  <code>{folder}</code>
                </li>
              ))}
            </ul>
            <h4>{t("shellRelease.namedTitle")}</h4>
            {named.length === 0 ? (
              <p className="mv-settings-muted">{t("shellRelease.noNamed")}</p>
            ) : (
              <ul className="mv-programs__folders" aria-label={t("shellRelease.namedTitle")}>
                {named.map((folder) => (
                  <li key={folder}>
                    <code>{folder}</code>
                    <Button variant="ghost" disabled={running} onClick={() => edit(named.filter((kept) => kept !== folder))}>
                      {t("shellRelease.remove")}
                    </Button>
                  </li>
                ))}
              </ul>
            )}
            <Button variant="ghost" disabled={running} onClick={() => void add().catch((failure) => setError(errorMessage(failure)))}>
              {t("shellRelease.add")}
            </Button>
          </>
        )}
        {error && (
          <p className="mv-settings-error" role="alert">
            {error}
          </p>
        )}
        <div className="mv-settings-actions">
          <Button disabled={running || named === null} onClick={() => void confirm()}>
            {running ? t("shellRelease.running") : t(releasing ? "shellRelease.confirm" : "shellRelease.save")}
          </Button>
          <Button variant="ghost" disabled={running} onClick={onClose}>
            {t("shellRelease.cancel")}
          </Button>
        </div>
      </div>
    </div>,
    document.body,
  );
}
