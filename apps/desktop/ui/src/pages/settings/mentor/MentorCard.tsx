import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { bumpDomains } from "../../../refresh/domainStore";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { activeLanguage, formatLocale } from "../../../texts/language";
import { SettingError } from "../SettingError";
import { localToday } from "../goals/goalRules";
import { FocusList } from "./FocusList";
import { mentorApi, type GoalAdvice, type MentorTask } from "./mentorApi";
import { dayOf, goalDecision } from "./mentorRules";
import { ObservationList } from "./ObservationList";
import { OutcomeForm } from "./OutcomeForm";
import "./mentor.css";

interface GoalView {
  advice: GoalAdvice;
  tasks: MentorTask[];
}

type Loaded = { state: "loading" } | { state: "loaded"; goals: GoalView[]; error: string | null };

// The advice for today, then each goal's tasks in turn; a failed task list counts as none.
async function readAdvice(): Promise<GoalView[]> {
  const advice = await mentorApi.advice(localToday());
  const goals: GoalView[] = [];
  for (const entry of advice) {
    const tasks = await mentorApi.tasksForGoal(entry.goalId).catch(() => [] as MentorTask[]);
    goals.push({ advice: entry, tasks });
  }
  return goals;
}

// A failed read keeps the advice shown before, beside its error.
function useAdvice(): Loaded {
  const query = useDomainQuery(["goals", "growth", "account"], readAdvice);
  if (query.loading) return { state: "loading" };
  return { state: "loaded", goals: query.data ?? [], error: query.error };
}

// "Unternehmer-Mentor": the focus list first, then per goal what is measured and, apart from
// it, the one proposed step with the user's decision on it.
export function MentorCard() {
  const { t } = useTranslation("mentor");
  const loaded = useAdvice();
  const locale = formatLocale(activeLanguage());
  return (
    <Card className="mv-settings-card mv-mentor">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("title")}</h4>
      </div>
      <p className="mv-settings-card__description">{t("description")}</p>
      <FocusList locale={locale} />
      {loaded.state === "loading" && <p className="mv-settings-muted">{t("reading")}</p>}
      {loaded.state === "loaded" && (
        <>
          <SettingError error={loaded.error} />
          {loaded.goals.length === 0 && !loaded.error && <p className="mv-settings-muted">{t("noGoals")}</p>}
          <ul className="mv-mentor__goals">
            {loaded.goals.map((goal) => (
              <GoalEntry key={goal.advice.goalId} goal={goal} locale={locale} />
            ))}
          </ul>
        </>
      )}
    </Card>
  );
}

function GoalEntry({ goal, locale }: { goal: GoalView; locale: string }) {
  const { t } = useTranslation("mentor");
  const { advice, tasks } = goal;
  return (
    <li className="mv-mentor__goal" data-testid="mentor-goal">
      <h5 className="mv-mentor__heading">{t("observed")}</h5>
      {advice.observations.length > 0 ? (
        <ObservationList observations={advice.observations} locale={locale} />
      ) : (
        <p className="mv-settings-muted">{t("nothingMeasurable")}</p>
      )}
      {!advice.recommendation && advice.whyNot && (
        <p>
          {t("noProposal")}
          {advice.whyNot}
        </p>
      )}
      {advice.recommendation && <Proposal advice={advice} tasks={tasks} />}
      {tasks.length > 0 && (
        <details className="mv-mentor__history">
          <summary>{t("history", { count: tasks.length })}</summary>
          <ul>
            {tasks.map((task) => (
              <li key={task.id}>
                {t(`status.${task.status}`)} · {task.step}
                {task.outcomeNote && t("outcome", { note: task.outcomeNote })}
              </li>
            ))}
          </ul>
        </details>
      )}
    </li>
  );
}

function Proposal({ advice, tasks }: { advice: GoalAdvice; tasks: MentorTask[] }) {
  const { t } = useTranslation("mentor");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const recommendation = advice.recommendation!;
  const decision = goalDecision(tasks, recommendation);

  const act = async (action: () => Promise<unknown>) => {
    setBusy(true);
    try {
      await action();
      setError(null);
      bumpDomains("goals");
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(false);
    }
  };
  const accept = () => void act(() => mentorApi.accept(advice.goalId, recommendation));

  return (
    <div className="mv-mentor__proposal">
      <h5 className="mv-mentor__heading">
        {t("proposal")}{" "}
        <Badge tone={advice.standing === "on-track" ? "success" : "warning"}>
          {advice.standing === "on-track" ? t("onTrack") : t("actionable")}
        </Badge>
      </h5>
      <p>{recommendation.step}</p>
      <p className="mv-settings-muted">
        {t("restsOn", { because: recommendation.because.join(", "), rule: recommendation.ruleId })}
      </p>
      <SettingError error={error} />
      {decision.kind === "accepted" && (
        <div className="mv-mentor__decision">
          <span>{t("takenOver", { date: dayOf(decision.task.decidedAt) })}</span>
          <OutcomeForm disabled={busy} complete={(note) => void act(() => mentorApi.complete(decision.task.id, note))} />
        </div>
      )}
      {decision.kind === "declinedBefore" && (
        <div className="mv-mentor__decision">
          <span>{t("declinedBefore", { date: dayOf(decision.task.decidedAt) })}</span>
          <Button disabled={busy} onClick={accept}>
            {t("acceptAnyway")}
          </Button>
        </div>
      )}
      {decision.kind === "open" && (
        <div className="mv-settings-actions">
          <Button variant="primary" disabled={busy} onClick={accept}>
            {t("accept")}
          </Button>
          <Button disabled={busy} onClick={() => void act(() => mentorApi.decline(advice.goalId, recommendation))}>
            {t("decline")}
          </Button>
        </div>
      )}
    </div>
  );
}
