import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { useRevealedForm } from "../../../components/useRevealedForm";
import { noteOrNull } from "./mentorRules";

// "Erledigt": the user's own words on what came of a task, or none when left blank.
export function OutcomeForm({ disabled, complete }: { disabled: boolean; complete: (note: string | null) => void }) {
  const { t } = useTranslation("mentor");
  const [open, setOpen] = useState(false);
  const [note, setNote] = useState("");
  // The note takes the place of the button pressed, and its focus.
  const form = useRevealedForm<HTMLDivElement>(open);
  if (!open) {
    return (
      <Button disabled={disabled} onClick={() => setOpen(true)}>
        {t("done")}
      </Button>
    );
  }
  return (
    <div ref={form} className="mv-mentor__outcome">
      <label className="mv-mentor__outcome-label">
        {t("outcomeLabel")}
        <textarea rows={2} value={note} onChange={(event) => setNote(event.target.value)} />
      </label>
      <div className="mv-settings-actions">
        <Button variant="primary" disabled={disabled} onClick={() => complete(noteOrNull(note))}>
          {t("markDone")}
        </Button>
        <Button onClick={() => setOpen(false)}>{t("cancel")}</Button>
      </div>
    </div>
  );
}
