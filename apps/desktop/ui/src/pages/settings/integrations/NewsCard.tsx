import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Input } from "../../../components/Input";
import { Select } from "../../../components/Select";
import { bumpDomains } from "../../../refresh/domainStore";
import { SettingError } from "../SettingError";
import { tradingApi, useNewsProviders, useNewsSettings, type NewsSettings } from "./tradingApi";

const noSettings: NewsSettings = { providerId: null, hasApiKey: false };

// The economic calendar's provider and its key; the key never comes back, only whether one is
// stored.
export function NewsCard() {
  const { t } = useTranslation("settingsIntegrations");
  const providers = useNewsProviders().data ?? [];
  const stored = useNewsSettings();
  const settings = stored.data ?? noSettings;
  const [key, setKey] = useState("");
  const [busy, setBusy] = useState<"saving" | "disconnecting" | null>(null);
  const [error, setError] = useState<string | null>(null);

  // The provider picked since the last step; until then the one stored.
  const [picked, setChosen] = useState<string | null>(null);
  const chosen = picked ?? settings.providerId ?? "";
  const reload = async () => {
    if (await stored.reload()) setChosen(null);
  };

  const run = async (kind: "saving" | "disconnecting", work: () => Promise<unknown>) => {
    setBusy(kind);
    setError(null);
    try {
      await work();
      bumpDomains(["settings", "trading"]);
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(null);
    }
  };
  const save = () =>
    run("saving", async () => {
      await tradingApi.saveNewsProvider(chosen, key.trim());
      setKey("");
      await reload();
    });
  const disconnect = () =>
    run("disconnecting", async () => {
      await tradingApi.disconnectNewsProvider();
      setChosen("");
      await reload();
    });

  const choice = providers.find((provider) => provider.id === chosen);
  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("news.title")}</h4>
        {settings.hasApiKey && <Badge tone="success">{t("news.connected")}</Badge>}
      </div>
      <p className="mv-settings-card__description">{t("news.description")}</p>
      <label className="mv-settings-field">
        <span>{t("news.provider")}</span>
        <Select value={chosen} onChange={(event) => setChosen(event.target.value)}>
          <option value="">{t("news.noProvider")}</option>
          <optgroup label={t("news.available")}>
            {providers
              .filter((provider) => provider.implemented)
              .map((provider) => (
                <option key={provider.id} value={provider.id}>
                  {provider.name}
                </option>
              ))}
          </optgroup>
          <optgroup label={t("news.notYet")}>
            {providers
              .filter((provider) => !provider.implemented)
              .map((provider) => (
                <option key={provider.id} value={provider.id} disabled>
                  {provider.name}
                </option>
              ))}
          </optgroup>
        </Select>
      </label>
      {choice && !choice.implemented && <p className="mv-settings-muted">{t("news.notImplemented")}</p>}
      <SettingError error={settings.keyringError ?? null} />
      <label className="mv-settings-field">
        <span>
          {t("news.apiKey")}
          {settings.hasApiKey && ` ${t("keptIfBlank")}`}
        </span>
        <Input
          type="password"
          autoComplete="off"
          placeholder={t("news.apiKeyPlaceholder")}
          value={key}
          onChange={(event) => setKey(event.target.value)}
        />
      </label>
      <div className="mv-settings-actions">
        <Button variant="primary" disabled={chosen === "" || busy !== null} onClick={() => void save()}>
          {busy === "saving" ? t("news.saving") : t("news.save")}
        </Button>
        {settings.providerId !== null && (
          <Button variant="ghost" disabled={busy !== null} onClick={() => void disconnect()}>
            {t("news.disconnect")}
          </Button>
        )}
        {error && <Badge tone="error">{error}</Badge>}
      </div>
      <p className="mv-settings-muted">{t("news.note")}</p>
    </Card>
  );
}
