import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useChatStore } from "../../../client/chat/chatStore";
import type { ProviderSettings } from "../../../client/types";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Select } from "../../../components/Select";
import { settingsApi, useOllamaModels } from "../api";
import type { OptimisticSetting } from "../useOptimisticSetting";

type Models = { state: "checking" } | { state: "failed" } | { state: "listed"; names: string[] };

const pullCommand = "ollama pull llama3.1";

// The local server's models as the card tells them: a failed list is a server not set up.
function useLocalModels(): [Models, () => void] {
  const { data, error, reload } = useOllamaModels();
  const models: Models = error !== null ? { state: "failed" } : data !== null ? { state: "listed", names: data } : { state: "checking" };
  return [models, () => void reload()];
}

function badgeOf(models: Models): { key: string; tone: "neutral" | "success" | "warning" } {
  if (models.state === "failed") return { key: "local.notSetUp", tone: "warning" };
  if (models.state === "listed") return { key: "local.connected", tone: "success" };
  return { key: "local.checking", tone: "neutral" };
}

function testOutcomeKey(status: string): string {
  if (status === "ok") return "local.ok";
  if (status === "local_unavailable") return "local.unavailable";
  return "local.failed";
}

// Ollama is optional; without it the card explains how to set it up.
export function LocalAiCard({ setting }: { setting: OptimisticSetting<ProviderSettings> }) {
  const { t } = useTranslation("settingsAi");
  const [models, reload] = useLocalModels();
  const [testing, setTesting] = useState(false);
  const [tested, setTested] = useState<string | null>(null);
  const current = setting.value;
  const badge = badgeOf(models);

  const test = async () => {
    setTesting(true);
    const result = await settingsApi.testProviderConnection("ollama").catch(() => ({ status: "local_unavailable" }));
    setTested(result.status);
    setTesting(false);
    if (result.status !== "ok") return;
    reload();
    // The chat's model answers again.
    if (current?.activeProvider === "ollama") useChatStore.getState().providerAnswered();
  };

  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("local.card")}</h4>
        <Badge tone={badge.tone}>{t(badge.key)}</Badge>
      </div>
      <p className="mv-settings-card__description">{t("local.cardDescription")}</p>
      {current?.activeProvider === "ollama" && <Badge tone="accent">{t("local.active")}</Badge>}
      {models.state === "failed" && (
        <div className="mv-settings-notice">
          <p>{t("local.optional")}</p>
          <p>
            {t("local.install")} <code>{pullCommand}</code>.
          </p>
        </div>
      )}
      {models.state === "listed" && models.names.length === 0 && (
        <p className="mv-settings-notice">
          {t("local.noModel")} <code>{pullCommand}</code> {t("local.noModelAfter")}
        </p>
      )}
      {models.state === "listed" && models.names.length > 0 && current && (
        <label className="mv-settings-field">
          <span>{t("local.model")}</span>
          <Select
            value={current.ollamaModel}
            onChange={(event) => void setting.change({ ...current, ollamaModel: event.target.value })}
          >
            {!models.names.includes(current.ollamaModel) && <option value={current.ollamaModel}>{current.ollamaModel}</option>}
            {models.names.map((name) => (
              <option key={name} value={name}>
                {name}
              </option>
            ))}
          </Select>
        </label>
      )}
      <div className="mv-settings-actions">
        <Button onClick={reload}>{t("local.refresh")}</Button>
        <Button disabled={testing} onClick={() => void test()}>
          {testing ? t("local.testing") : t("local.test")}
        </Button>
        {tested && (
          <Badge tone={tested === "ok" ? "success" : "error"}>{t(testOutcomeKey(tested))}</Badge>
        )}
      </div>
    </Card>
  );
}
