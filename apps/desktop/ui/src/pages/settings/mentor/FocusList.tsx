import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { bumpDomains } from "../../../refresh/domainStore";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { SettingError } from "../SettingError";
import { localToday } from "../goals/goalRules";
import { mentorApi, type FocusItem, type FocusTask, type MentorFocus } from "./mentorApi";
import { acceptedFocusTask, dayOf } from "./mentorRules";
import { ObservationList } from "./ObservationList";
import { OutcomeForm } from "./OutcomeForm";

type Loaded = { state: "loading" } | { state: "loaded"; focus: MentorFocus | null; error: string | null };

const readFocus = () => mentorApi.focus(localToday());

// A failed read keeps the focus shown before, beside its error.
function useFocus(): [Loaded, () => Promise<boolean>] {
  const query = useDomainQuery(["goals", "growth", "account", "invoices"], readFocus);
  if (query.loading) return [{ state: "loading" }, query.reload];
  return [{ state: "loaded", focus: query.data, error: query.error }, query.reload];
}

// "Zuerst": the mentor's ranked list over goals and open invoices, with the decisions on an
// invoice entry. A goal entry is decided at its goal below.
export function FocusList({ locale }: { locale: string }) {
  const { t } = useTranslation("mentor");
  const [loaded, reload] = useFocus();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const act = async (action: () => Promise<unknown>) => {
    setBusy(true);
    try {
      await action();
      setError(null);
      bumpDomains("goals");
      await reload();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
    }
  };

  const focus = loaded.state === "loaded" ? loaded.focus : null;
  return (
    <section className="mv-mentor__focus" aria-label={t("focus.title")}>
      <h5 className="mv-mentor__heading">{t("focus.title")}</h5>
      <p className="mv-settings-muted">{t("focus.description")}</p>
      <SettingError error={error ?? (loaded.state === "loaded" ? loaded.error : null)} />
      {loaded.state === "loading" && <p className="mv-settings-muted">{t("reading")}</p>}
      {focus && focus.items.length === 0 && <p className="mv-settings-muted">{t("focus.empty")}</p>}
      {focus && focus.items.length > 0 && (
        <ol className="mv-mentor__items">
          {focus.items.map((item) => (
            <FocusEntry key={`${item.subject.kind}:${item.subject.id}`} item={item} tasks={focus.tasks} locale={locale} busy={busy} act={act} />
          ))}
        </ol>
      )}
      {focus && (focus.openWithoutDueDate > 0 || focus.declinedHidden > 0) && (
        <p className="mv-settings-muted">
          {focus.openWithoutDueDate > 0 && t("focus.withoutDueDate", { count: focus.openWithoutDueDate })}
          {focus.declinedHidden > 0 && t("focus.declinedHidden", { count: focus.declinedHidden })}
        </p>
      )}
      {focus && focus.tasks.length > 0 && <FocusHistory tasks={focus.tasks} />}
    </section>
  );
}

interface EntryProps {
  item: FocusItem;
  tasks: FocusTask[];
  locale: string;
  busy: boolean;
  act: (action: () => Promise<unknown>) => Promise<void>;
}

function FocusEntry({ item, tasks, locale, busy, act }: EntryProps) {
  const { t } = useTranslation("mentor");
  return (
    <li className="mv-mentor__item" data-testid="focus-item">
      <div className="mv-mentor__item-head">
        <Badge tone="accent">{item.rank}</Badge>
        <strong>{item.title}</strong>
      </div>
      <p className="mv-settings-muted">{item.whyRank}</p>
      <ObservationList observations={item.observations} locale={locale} exact />
      <p>{item.recommendation.step}</p>
      <p className="mv-settings-muted">{t("focus.rule", { rule: item.recommendation.ruleId })}</p>
      <FocusDecision item={item} tasks={tasks} busy={busy} act={act} />
    </li>
  );
}

function FocusDecision({ item, tasks, busy, act }: Omit<EntryProps, "locale">) {
  const { t } = useTranslation("mentor");
  if (item.subject.kind === "goal") return <p className="mv-settings-muted">{t("focus.goalItem")}</p>;
  const invoiceId = item.subject.id;
  const accepted = acceptedFocusTask(tasks, invoiceId);
  if (accepted) {
    return (
      <div className="mv-mentor__decision">
        <span>{t("focus.takenOver", { date: dayOf(accepted.decidedAt) })}</span>
        <OutcomeForm disabled={busy} complete={(note) => void act(() => mentorApi.focusComplete(accepted.id, note))} />
      </div>
    );
  }
  return (
    <div className="mv-settings-actions">
      <Button variant="primary" disabled={busy} onClick={() => void act(() => mentorApi.focusAccept(invoiceId, localToday()))}>
        {t("accept")}
      </Button>
      <Button disabled={busy} onClick={() => void act(() => mentorApi.focusDecline(invoiceId, localToday()))}>
        {t("decline")}
      </Button>
    </div>
  );
}

function FocusHistory({ tasks }: { tasks: FocusTask[] }) {
  const { t } = useTranslation("mentor");
  return (
    <details className="mv-mentor__history">
      <summary>{t("history", { count: tasks.length })}</summary>
      <ul>
        {tasks.map((task) => (
          <li key={task.id}>
            {t(`status.${task.status}`)} · {task.step}
            {task.resolvedReason && ` · ${task.resolvedReason}`}
            {task.outcomeNote && t("outcome", { note: task.outcomeNote })}
          </li>
        ))}
      </ul>
    </details>
  );
}
