import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import type { Lead } from "./networkingTypes";
import type { useOutreachComposer } from "./useOutreachComposer";

export const messageLimit = 900;
const placeholders = ["{name}", "{username}", "{platform}"] as const;
const timeOfDay = new Intl.DateTimeFormat("de-DE", { hour: "2-digit", minute: "2-digit" });

interface Props {
  composer: ReturnType<typeof useOutreachComposer>;
  selected: Lead | null;
}

// The default outreach message with its save state, the placeholder buttons, the length
// counter and the preview for the selected lead.
export function OutreachComposer({ composer, selected }: Props) {
  const { t } = useTranslation("networking");
  const [previewOpen, setPreviewOpen] = useState(true);
  const { body, saveState, savedAt, error, preview, readOnly } = composer;
  const state =
    saveState === "saving"
      ? t("composer.saving")
      : saveState === "dirty"
        ? t("composer.dirty")
        : saveState === "error"
          ? t("composer.failed")
          : saveState === "saved"
            ? savedAt
              ? t("composer.savedAt", { time: timeOfDay.format(savedAt) })
              : t("composer.saved")
            : null;
  const long = body.length > messageLimit;
  return (
    <section className="mv-outreach" aria-label={t("composer.title")}>
      <header className="mv-outreach__head">
        <h3 className="mv-section-title">{t("composer.title")}</h3>
        {state && <span className="mv-outreach__state">{state}</span>}
      </header>
      <label className="mv-outreach__field">
        <span>{t("composer.label")}</span>
        <textarea
          className="mv-input mv-outreach__body"
          rows={7}
          placeholder={t("composer.placeholder")}
          value={body}
          readOnly={readOnly}
          onChange={(event) => composer.change(event.currentTarget.value)}
        />
      </label>
      {readOnly && <p className="mv-outreach__note">{t("composer.readOnly")}</p>}
      <div className="mv-outreach__tools">
        <span>{t("composer.variables")}</span>
        {placeholders.map((placeholder) => (
          <button
            key={placeholder}
            type="button"
            className="mv-networking__chip"
            disabled={readOnly}
            onClick={() => composer.change(body + placeholder)}
          >
            {placeholder}
          </button>
        ))}
        <span className={long ? "mv-outreach__count mv-tone--warning" : "mv-outreach__count"}>
          {long ? `${body.length} / ${messageLimit}` : body.length}
        </span>
      </div>
      {long && <p className="mv-outreach__note mv-tone--warning">{t("composer.tooLong")}</p>}
      {error && (
        <p className="mv-tone--error" role="alert">
          {error}
        </p>
      )}
      {saveState === "error" && <Button onClick={composer.retry}>{t("composer.retry")}</Button>}
      <details className="mv-outreach__preview" open={previewOpen} onToggle={(event) => setPreviewOpen(event.currentTarget.open)}>
        <summary>
          {t("composer.preview")} · {selected ? selected.displayName : t("composer.noLead")}
        </summary>
        {preview && (
          <>
            <p className="mv-outreach__rendered">{preview.text === "" ? t("composer.empty") : preview.text}</p>
            {preview.missing.length > 0 && (
              <p className="mv-outreach__note">
                {t("composer.missing", { variables: preview.missing.map((name) => `{${name}}`).join(", ") })}
              </p>
            )}
          </>
        )}
      </details>
    </section>
  );
}
