import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useChatStore } from "../../../client/chat/chatStore";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Input } from "../../../components/Input";
import { bumpDomains } from "../../../refresh/domainStore";
import { settingsApi, useProviderStatus } from "../api";
import { SettingError } from "../SettingError";
import { keyTestOutcome } from "./connectionBadge";

type Busy = "saving" | "testing" | "deleting" | null;

// The key itself never comes back: only whether one is stored and its last four characters.
// `active`: the chat answers with this provider.
export function ProviderKeyCard({ provider, active }: { provider: "anthropic" | "openai"; active: boolean }) {
  const { t } = useTranslation("settingsAi");
  const { data: status, set: setStatus } = useProviderStatus(provider);
  const [key, setKey] = useState("");
  const [busy, setBusy] = useState<Busy>(null);
  const [tested, setTested] = useState<string | null>(null);
  const label = t(`keys.${provider}.label`);

  const configured = status?.configured === true;
  const unreadable = status?.keyringError ?? null;
  const run = async (kind: Exclude<Busy, null>, action: () => Promise<void>) => {
    setBusy(kind);
    try {
      await action();
    } catch {
      // The status stays as it was.
    } finally {
      setBusy(null);
    }
  };
  const save = () =>
    run("saving", async () => {
      setStatus(await settingsApi.saveProviderApiKey(provider, key.trim()));
      setKey("");
      setTested(null);
      bumpDomains("settings");
    });
  const remove = () =>
    run("deleting", async () => {
      setStatus(await settingsApi.deleteProviderApiKey(provider));
      setTested(null);
      bumpDomains("settings");
    });
  const test = () =>
    run("testing", async () => {
      const result = await settingsApi.testProviderConnection(provider).catch(() => ({ status: "network_error" }));
      setTested(result.status);
      if (result.status === "ok" && active) useChatStore.getState().providerAnswered();
    });
  const outcome = tested && keyTestOutcome(tested);

  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{label}</h4>
        <Badge tone={configured ? "success" : unreadable ? "warning" : "neutral"}>
          {configured ? t("keys.configured", { last4: status?.last4 ?? "" }) : unreadable ? t("keys.unknown") : t("keys.notConfigured")}
        </Badge>
      </div>
      <p className="mv-settings-card__description">{t(`keys.${provider}.description`)}</p>
      <SettingError error={unreadable} />
      <div className="mv-settings-inline">
        <label className="mv-settings-field">
          {t("keys.keyLabel", { provider: label })}
          <Input type="password" autoComplete="off" placeholder={t(`keys.${provider}.placeholder`)} value={key} onChange={(event) => setKey(event.target.value)} />
        </label>
        <Button variant="primary" disabled={key.trim() === "" || busy !== null} onClick={() => void save()}>
          {busy === "saving" ? t("keys.saving") : t("keys.save")}
        </Button>
      </div>
      <div className="mv-settings-actions">
        <Button disabled={!configured || busy !== null} onClick={() => void test()}>
          {busy === "testing" ? t("keys.testing") : t("keys.test")}
        </Button>
        <Button variant="ghost" disabled={!configured || busy !== null} onClick={() => void remove()}>
          {t("keys.delete")}
        </Button>
        {outcome && <Badge tone={outcome.tone}>{t(outcome.key, { provider: label })}</Badge>}
      </div>
    </Card>
  );
}
