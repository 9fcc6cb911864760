import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { errorCode, errorMessage } from "../../client/errors";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { ModuleSection } from "../../components/ModuleSection";
import { settingsPath } from "../../navigation/pageDefinitions";
import { amountText } from "./amountText";
import { payoutsApi } from "./payoutsApi";
import type { PayoutRequest, PayoutSuggestion as Suggestion } from "./payoutTypes";
import { formatGermanTime } from "../../texts/formatTime";

// What a failed proposal asks of the user next, by the failure's code; whether the way there
// is the AI settings.
const nextSteps: Record<string, { settings: boolean }> = {
  ai_setup: { settings: true },
  ai_unreachable: { settings: true },
  draft_unreadable: { settings: false },
};

interface Failure {
  text: string;
  next: string | null;
}

interface Props {
  busy: boolean;
  // Writes the confirmed proposal; true once it is written.
  onConfirm: (request: PayoutRequest) => Promise<boolean>;
}

// A sentence the assistant turns into a proposed payout, written only on the owner's yes.
export function PayoutSuggestion({ busy, onConfirm }: Props) {
  const { t } = useTranslation("payouts");
  const navigate = useNavigate();
  const [text, setText] = useState("");
  const [suggestion, setSuggestion] = useState<Suggestion | null>(null);
  const [suggestError, setSuggestError] = useState<Failure | null>(null);
  const [suggesting, setSuggesting] = useState(false);

  const suggest = async () => {
    if (text.trim() === "" || suggesting) return;
    setSuggesting(true);
    setSuggestError(null);
    try {
      setSuggestion(await payoutsApi.suggest(text));
    } catch (failure) {
      const code = errorCode(failure);
      setSuggestError({ text: errorMessage(failure), next: code && code in nextSteps ? code : null });
    } finally {
      setSuggesting(false);
    }
  };

  const confirm = async () => {
    if (!suggestion) return;
    const { occurredOn, amountCents, currency, description } = suggestion;
    if (!(await onConfirm({ occurredOn, amountCents, currency, customerReference: null, description }))) return;
    setSuggestion(null);
    setText("");
  };

  return (
    <ModuleSection title={t("suggest.title")} hint={t("suggest.hint")}>
      <div className="mv-payout-suggest">
        <label className="mv-payout-suggest__field">
          <span>{t("suggest.label")}</span>
          <Input
            placeholder={t("suggest.placeholder")}
            value={text}
            onChange={(event) => setText(event.currentTarget.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") void suggest();
            }}
          />
        </label>
        <Button onClick={() => void suggest()} disabled={suggesting || text.trim() === ""}>
          {suggesting ? t("suggest.running") : t("suggest.run")}
        </Button>
      </div>
      {(suggestion || suggestError) && (
        <div className="mv-payout-proposal" data-testid="payout-proposal">
          {suggestion && (
            <>
              <span className="mv-payout-proposal__title">{t("suggest.proposal")}</span>
              <p className="mv-payout-proposal__what">
                {[formatGermanTime(suggestion.occurredOn, false, suggestion.occurredOn), amountText(suggestion.amountCents, suggestion.currency), suggestion.description].join(" · ")}
              </p>
              <div className="mv-payout-actions">
                <Button variant="primary" disabled={busy} onClick={() => void confirm()}>
                  {busy ? t("suggest.confirming") : t("suggest.confirm")}
                </Button>
                <Button variant="ghost" onClick={() => setSuggestion(null)}>
                  {t("suggest.discard")}
                </Button>
              </div>
            </>
          )}
          {suggestError && (
            <p className="mv-tone--error" role="alert">
              {suggestError.text}
            </p>
          )}
          {suggestError?.next && (
            <p className="mv-payout-proposal__next">
              {t(`suggest.next.${suggestError.next}`)}{" "}
              {nextSteps[suggestError.next].settings && (
                <Button variant="ghost" onClick={() => void navigate(settingsPath, { state: { category: "assistant" } })}>
                  {t("suggest.toSettings")}
                </Button>
              )}
            </p>
          )}
        </div>
      )}
    </ModuleSection>
  );
}
