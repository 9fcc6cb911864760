import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { useCloudSession } from "../../../client/useCloudSession";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Input } from "../../../components/Input";
import { bumpDomains } from "../../../refresh/domainStore";
import { settingsApi, useProviderStatus } from "../api";
import { SettingError } from "../SettingError";

const provider = "resend";

type SendResult = { sent: true } | { sent: false; message: string };

// The e-mail service's key and a test message that shows whether sending works. With the cloud
// on, the test goes through the cloud account's e-mail function, which needs no key of the
// user's own; otherwise straight to the service with the stored key.
export function EmailCard() {
  const { t } = useTranslation("settingsIntegrations");
  const { cloudEnabled } = useCloudSession();
  const { data: status, set: setStatus } = useProviderStatus(provider);
  const [key, setKey] = useState("");
  const [from, setFrom] = useState("");
  const [to, setTo] = useState("");
  const [sending, setSending] = useState(false);
  const [result, setResult] = useState<SendResult | null>(null);

  const saveKey = async () => {
    const saved = await settingsApi.saveProviderApiKey(provider, key.trim()).catch(() => null);
    if (saved) {
      setStatus(saved);
      setKey("");
      bumpDomains("settings");
    }
  };
  const deleteKey = async () => {
    const removed = await settingsApi.deleteProviderApiKey(provider).catch(() => null);
    if (removed) {
      setStatus(removed);
      bumpDomains("settings");
    }
  };
  const send = async () => {
    setSending(true);
    setResult(null);
    try {
      await settingsApi.sendTestEmail(from.trim(), to.trim());
      setResult({ sent: true });
    } catch (failure) {
      setResult({ sent: false, message: errorMessage(failure) });
    } finally {
      setSending(false);
    }
  };

  const configured = status?.configured ?? false;
  const unreadable = status?.keyringError ?? null;
  const canTest = configured || cloudEnabled;
  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("email.title")}</h4>
        {configured ? (
          <Badge tone="success">{t("email.configured", { last4: status?.last4 ?? "" })}</Badge>
        ) : unreadable ? (
          <Badge tone="warning">{t("email.unknown")}</Badge>
        ) : (
          <Badge>{t("email.notConfigured")}</Badge>
        )}
      </div>
      <p className="mv-settings-card__description">{t("email.description")}</p>
      <SettingError error={unreadable} />
      <label className="mv-settings-field">
        <span>{t("email.apiKey")}</span>
        <Input type="password" autoComplete="off" placeholder={t("email.apiKeyPlaceholder")} value={key} onChange={(event) => setKey(event.currentTarget.value)} />
      </label>
      <div className="mv-settings-actions">
        <Button variant="primary" disabled={key.trim() === ""} onClick={() => void saveKey()}>
          {t("email.save")}
        </Button>
        {configured && <Button onClick={() => void deleteKey()}>{t("email.deleteKey")}</Button>}
      </div>
      {canTest && (
        <>
          {cloudEnabled && <p className="mv-settings-muted">{t("email.throughCloud")}</p>}
          <label className="mv-settings-field">
            <span>{t("email.from")}</span>
            <Input type="email" value={from} onChange={(event) => setFrom(event.currentTarget.value)} />
          </label>
          <label className="mv-settings-field">
            <span>{t("email.to")}</span>
            <Input type="email" value={to} onChange={(event) => setTo(event.currentTarget.value)} />
          </label>
          <div className="mv-settings-actions">
            <Button disabled={sending || from.trim() === "" || to.trim() === ""} onClick={() => void send()}>
              {sending ? t("email.sending") : t("email.send")}
            </Button>
            {result &&
              (result.sent ? (
                <Badge tone="success">{t("email.sent")}</Badge>
              ) : (
                <Badge tone="error">{result.message || t("email.failed")}</Badge>
              ))}
          </div>
        </>
      )}
    </Card>
  );
}
