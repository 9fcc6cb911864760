import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";

// The text area of "Bearbeiten" and "Ersetzen": sends the trimmed text, only when not blank.
export function MemoryTextEditor({
  initial,
  hint,
  submitLabel,
  onSubmit,
  onCancel,
}: {
  initial: string;
  hint: string;
  submitLabel: string;
  onSubmit: (content: string) => void;
  onCancel: () => void;
}) {
  const { t } = useTranslation("memory");
  const [text, setText] = useState(initial);
  return (
    <div className="mv-memory__editor">
      <textarea className="mv-input" rows={3} value={text} onChange={(event) => setText(event.target.value)} />
      <small className="mv-settings-muted">{hint}</small>
      <div className="mv-settings-actions">
        <Button variant="primary" disabled={text.trim() === ""} onClick={() => onSubmit(text.trim())}>
          {submitLabel}
        </Button>
        <Button variant="ghost" onClick={onCancel}>
          {t("cancel")}
        </Button>
      </div>
    </div>
  );
}
