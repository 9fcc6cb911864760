import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Input } from "../../../components/Input";
import type { CloudSettings } from "../api";

const fields = ["supabaseUrl", "supabaseAnonKey", "functionsBaseUrl"] as const;
type Field = (typeof fields)[number];

const pickFields = (settings: CloudSettings) =>
  Object.fromEntries(fields.map((field) => [field, settings[field]])) as Record<Field, string>;

// Typing changes only what is shown; leaving a field saves the whole record.
export function ConnectionFields({
  settings,
  saving,
  onSave,
}: {
  settings: CloudSettings;
  saving: boolean;
  onSave: (settings: CloudSettings) => void;
}) {
  const { t } = useTranslation("settingsCloud");
  const [shown, setShown] = useState(() => pickFields(settings));
  return (
    <div className="mv-settings-panel">
      {fields.map((field) => (
        <label key={field} className="mv-settings-field">
          <span>{t(`fields.${field}`)}</span>
          <Input
            value={shown[field]}
            placeholder={t(`fields.${field}Placeholder`)}
            spellCheck={false}
            onChange={(event) => setShown({ ...shown, [field]: event.target.value })}
            onBlur={() => shown[field] !== settings[field] && onSave({ ...settings, ...shown })}
          />
        </label>
      ))}
      {saving && <p className="mv-settings-muted">{t("fields.saving")}</p>}
    </div>
  );
}
