import { useTranslation } from "react-i18next";
import type { ProviderSettings } from "../../../client/types";
import { Card } from "../../../components/Card";
import { Select } from "../../../components/Select";
import type { OptimisticSetting } from "../useOptimisticSetting";

const providers = ["anthropic", "openai", "ollama"] as const;

// Hidden until the provider settings have loaded.
export function PrimaryAiCard({ setting }: { setting: OptimisticSetting<ProviderSettings> }) {
  const { t } = useTranslation("settingsAi");
  const current = setting.value;
  if (!current) return null;
  return (
    <Card className="mv-settings-card">
      {setting.error && (
        <p className="mv-settings-error" role="alert">
          {setting.error}
        </p>
      )}
      <label className="mv-settings-field">
        <span>{t("primary.label")}</span>
        <Select
          value={current.activeProvider}
          onChange={(event) =>
            void setting.change({ ...current, activeProvider: event.target.value as ProviderSettings["activeProvider"] })
          }
        >
          {providers.map((id) => (
            <option key={id} value={id}>
              {t(`primary.${id}`)}
            </option>
          ))}
        </Select>
      </label>
    </Card>
  );
}
