import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../client/errors";
import { Button } from "../components/Button";
import { formatGermanTime } from "../texts/formatTime";
import type { UnsettledWrite } from "./useMoneyWrite";
import type { WriteIntentHook } from "./useWriteIntent";
import type { WriteIntent } from "./writeIntentApi";
import "./attempts.css";

// Where the texts of one kind of attempt live: the page's namespace, and the group there that
// words this kind ("attempts" for invoices, "payments" for their payments). The check's
// answers, "Trotzdem zusätzlich buchen" and "Vorgang abschließen" are the namespace's
// "attempts" for every kind.
export type AttemptNamespace = "invoices" | "payouts";

interface Props {
  namespace: AttemptNamespace;
  texts: string;
  intent: WriteIntentHook;
  unsettled: UnsettledWrite | null;
  summary: (stored: string) => string;
  readBack: (stored: string) => Record<string, unknown> | null;
  onRetry: (request: Record<string, unknown>) => void;
  onFinishUnsettled: () => void;
  onFound: () => void;
  // After "Trotzdem zusätzlich buchen" was taken: the page's messages are about the old attempt.
  onSupersede?: () => void;
  onError: (text: string | null) => void;
  busy: boolean;
}

function Attempt({ attempt, namespace, texts, intent, summary, readBack, onRetry, onFound, onSupersede, onError, busy }: Omit<Props, "unsettled" | "onFinishUnsettled"> & { attempt: WriteIntent }) {
  const { t } = useTranslation(namespace);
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
  const supersede = () =>
    intent.supersede(attempt.id, attempt.scope).then(
      () => onSupersede?.(),
      (failure) => onError(errorMessage(failure)),
    );
  const blocking = attempt.blocking !== 0;

  return (
    <li className="mv-attempt" data-intent={attempt.id}>
      <p>{t(`${texts}.${attempt.origin === "agent" ? "agent" : blocking ? "blocking" : "superseded"}`, { what, when })}</p>
      {blocking && !stored && <p className="mv-tone--warning">{t(`${texts}.unreadable`)}</p>}
      <div className="mv-attempt__actions">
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
  const { t } = useTranslation(props.namespace);
  return (
    <div className="mv-attempts">
      {unsettled && (
        <div className="mv-attempt">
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
