import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { Button } from "../../components/Button";
import type { UnsettledWrite } from "../../writes/useMoneyWrite";
import type { WriteIntentHook } from "../../writes/useWriteIntent";
import type { WriteIntent } from "../../writes/writeIntentApi";
import { formatGermanTime } from "../../texts/formatTime";

// Where the texts of one kind of attempt live: "attempts" for invoices, "payments" for payments;
// the check's answers and "Vorgang abschließen" are the invoices' for both.
export type AttemptTexts = "attempts" | "payments";

interface Props {
  texts: AttemptTexts;
  intent: WriteIntentHook;
  unsettled: UnsettledWrite | null;
  summary: (stored: string) => string;
  readBack: (stored: string) => Record<string, unknown> | null;
  onRetry: (request: Record<string, unknown>) => void;
  onFinishUnsettled: () => void;
  onFound: () => void;
  onError: (text: string | null) => void;
  busy: boolean;
}

function Attempt({ attempt, texts, intent, summary, readBack, onRetry, onFound, onError, busy }: Omit<Props, "unsettled" | "onFinishUnsettled"> & { attempt: WriteIntent }) {
  const { t } = useTranslation("invoices");
  const [notice, setNotice] = useState<string | null>(null);
  const what = summary(attempt.arguments);
  const when = formatGermanTime(attempt.createdAt, true, attempt.createdAt);
  const stored = readBack(attempt.arguments);
  const check = async () => {
    try {
      const found = await intent.verify(attempt.id);
      if (found === null) {
        setNotice(t("attempts.notFound"));
        return;
      }
      await intent.settled(attempt.id, found, attempt.scope);
      setNotice(t("attempts.found"));
      onFound();
    } catch (failure) {
      onError(errorMessage(failure));
    }
  };
  const supersede = () => intent.supersede(attempt.id, attempt.scope).catch((failure) => onError(errorMessage(failure)));
  const blocking = attempt.blocking !== 0;

  return (
    <li className="mv-invoice-attempt" data-intent={attempt.id}>
      <p>{t(`${texts}.${blocking ? "blocking" : "superseded"}`, { what, when })}</p>
      {blocking && !stored && <p className="mv-tone--warning">{t(`${texts}.unreadable`)}</p>}
      <div className="mv-invoice-attempt__actions">
        {blocking && stored && (
          <Button variant="primary" disabled={busy} onClick={() => onRetry(stored)}>
            {t(`${texts}.retry`)}
          </Button>
        )}
        <Button onClick={() => void check()}>{t("attempts.check")}</Button>
        {blocking && <Button onClick={() => void supersede()}>{t("attempts.supersede")}</Button>}
      </div>
      {notice && <p role="status">{notice}</p>}
    </li>
  );
}

// The attempts of one kind whose outcome is open, and a write that still waits to be settled.
export function AttemptList({ unsettled, onFinishUnsettled, ...props }: Props) {
  const { t } = useTranslation("invoices");
  return (
    <div className="mv-invoice-attempts">
      {unsettled && (
        <div className="mv-invoice-attempt">
          <p>{t(`${props.texts}.unsettled`)}</p>
          <Button variant="primary" onClick={onFinishUnsettled}>
            {t("attempts.finish")}
          </Button>
        </div>
      )}
      <ul>
        {props.intent.unresolved.map((attempt) => (
          <Attempt key={attempt.id} attempt={attempt} {...props} />
        ))}
      </ul>
    </div>
  );
}
