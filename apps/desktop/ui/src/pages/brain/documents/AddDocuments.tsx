import { useRef } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { FileDropHint } from "../../../components/FileDropZone";
import type { UploadLine, UploadProgress } from "./useDocumentUpload";

interface Props {
  progress: UploadProgress | null;
  lines: UploadLine[];
  onFiles: (files: File[]) => void;
  onCancel: () => void;
}

function ProgressLine({ progress, onCancel }: { progress: UploadProgress; onCancel: () => void }) {
  const { t } = useTranslation("brain");
  const { name, phase, percent } = progress;
  return (
    <div className="mv-documents__progress" role="status">
      <span>{t(`documents.progress.${phase}`, { name, percent })}</span>
      {/* Without a value the bar runs: the archive's reading has no steps to count. */}
      <progress aria-label={t("documents.progress.label", { name })} max={100} value={phase === "sending" ? undefined : percent} />
      {phase !== "sending" && (
        <Button variant="ghost" onClick={onCancel}>
          {t("documents.progress.cancel")}
        </Button>
      )}
    </div>
  );
}

// The head of the tab: the file chooser, the upload's progress and what became of each file.
export function AddDocuments({ progress, lines, onFiles, onCancel }: Props) {
  const { t } = useTranslation("brain");
  const chooser = useRef<HTMLInputElement>(null);
  return (
    <header className="mv-documents__head">
      <div className="mv-documents__intro">
        <h2 className="mv-section-title">{t("documents.title")}</h2>
        <p>{t("documents.intro")}</p>
        <FileDropHint />
      </div>
      <Button variant="primary" disabled={progress !== null} onClick={() => chooser.current?.click()}>
        {progress ? t("documents.adding") : t("documents.add")}
      </Button>
      <input
        ref={chooser}
        type="file"
        multiple
        hidden
        onChange={(event) => {
          const files = [...(event.currentTarget.files ?? [])];
          // Reset, so that the same file can be chosen again.
          event.currentTarget.value = "";
          onFiles(files);
        }}
      />
      {progress && <ProgressLine progress={progress} onCancel={onCancel} />}
      {lines.map((line, index) =>
        line.failed ? (
          <p key={index} className="mv-alert mv-alert--error mv-documents__line" role="alert">
            {line.text}
          </p>
        ) : (
          <p key={index} className="mv-documents__line" role="status">
            {line.text}
          </p>
        ),
      )}
    </header>
  );
}
