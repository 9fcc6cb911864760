import { useId } from "react";
import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import { CheckPanel } from "./CheckPanel";
import { PreviewPath } from "./PreviewPath";
import type { CodingWorkspace } from "./useCodingWorkspace";

// The open file in a plain editor, saving and the preview, and what the last check found.
export function EditorCard({ workspace }: { workspace: CodingWorkspace }) {
  const { t } = useTranslation("coding");
  const { project, path, content, dirty, checks, fixMessage, preview, busy, actions } = workspace;
  const editorId = useId();
  return (
    <Card className="mv-coding-editor">
      <div className="mv-coding-editor__head">
        {/* The open file's path names the text under it. */}
        <label htmlFor={editorId}>
          <strong>{path ?? t("editor.none")}</strong>
        </label>
        {dirty && <Badge>{t("editor.unsaved")}</Badge>}
        <span className="mv-coding-editor__actions">
          <Button variant="primary" disabled={busy || path === null || !dirty} onClick={() => void actions.save()}>
            {t("editor.save")}
          </Button>
          <Button disabled={busy || !project} onClick={() => void actions.preview()}>
            {t("editor.preview")}
          </Button>
        </span>
      </div>
      <textarea
        id={editorId}
        className="mv-input mv-coding-editor__text"
        aria-label={t("editor.label")}
        spellCheck={false}
        disabled={path === null}
        value={content}
        onChange={(event) => actions.edit(event.target.value)}
      />
      {preview && <PreviewPath preview={preview} />}
      {checks && <CheckPanel items={checks} fixMessage={fixMessage} busy={busy} onFix={(item) => void actions.fix(item)} />}
    </Card>
  );
}
