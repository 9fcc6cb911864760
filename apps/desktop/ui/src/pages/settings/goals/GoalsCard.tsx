import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { bumpDomains } from "../../../refresh/domainStore";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { activeLanguage, formatLocale } from "../../../texts/language";
import { formatCents } from "../../../texts/money";
import { SettingError } from "../SettingError";
import { GoalForm } from "./GoalForm";
import { goalsApi, type BusinessGoal, type GoalDefinition } from "./goalsApi";
import { goalStanding, localToday, periodText } from "./goalRules";
import { goalLabel } from "./goalTypes";
import "./goals.css";

type Listed = { state: "loading" } | { state: "listed"; goals: BusinessGoal[]; error: string | null };
type Editing = { goal: BusinessGoal | null } | null;

// The goals of the account, loaded on mounting and whenever "goals" changes; a failed load
// shows no goal and its error, and the reload rules try again.
function useGoalList(): Listed {
  const query = useDomainQuery("goals", goalsApi.list);
  if (query.error !== null) return { state: "listed", goals: [], error: query.error };
  if (query.data === null) return { state: "loading" };
  return { state: "listed", goals: query.data, error: null };
}

// "Unternehmensziele": each goal with its standing, target and period; a form for a new goal
// or a changed one. A change here reaches every view of the goals and of growth.
export function GoalsCard() {
  const { t } = useTranslation("goals");
  const listed = useGoalList();
  const [editing, setEditing] = useState<Editing>(null);
  const [removeError, setRemoveError] = useState<string | null>(null);
  const locale = formatLocale(activeLanguage());

  const save = async (goal: BusinessGoal | null, definition: GoalDefinition) => {
    await (goal ? goalsApi.update(goal.id, definition) : goalsApi.create(definition));
    bumpDomains(["goals", "growth"]);
  };

  // Asked first; the list follows the reload that the change announces.
  const remove = async (goal: BusinessGoal) => {
    const label = goalLabel(goal, t);
    const amount = formatCents(goal.targetValueCents, goal.currency, locale);
    if (!window.confirm(t("confirmDelete", { label, amount }))) return;
    try {
      await goalsApi.remove(goal.id);
      setRemoveError(null);
      bumpDomains(["goals", "growth"]);
    } catch (failure) {
      setRemoveError(errorMessage(failure));
    }
  };

  return (
    <Card className="mv-settings-card mv-goals">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("title")}</h4>
        {!editing && (
          <Button variant="primary" onClick={() => setEditing({ goal: null })}>
            {t("add")}
          </Button>
        )}
      </div>
      <p className="mv-settings-card__description">{t("description")}</p>
      {editing && (
        <GoalForm
          goal={editing.goal}
          save={(definition) => save(editing.goal, definition)}
          close={() => setEditing(null)}
        />
      )}
      {listed.state === "loading" && <p className="mv-settings-muted">{t("loading")}</p>}
      {listed.state === "listed" && (
        <>
          <SettingError error={listed.error ?? removeError} />
          {listed.goals.length === 0 && !listed.error && <p className="mv-settings-muted">{t("empty")}</p>}
          {listed.goals.length > 0 && (
            <ul className="mv-goals__list">
              {listed.goals.map((goal) => (
                <GoalItem
                  key={goal.id}
                  goal={goal}
                  locale={locale}
                  edit={() => setEditing({ goal })}
                  remove={() => void remove(goal)}
                />
              ))}
            </ul>
          )}
        </>
      )}
    </Card>
  );
}

interface ItemProps {
  goal: BusinessGoal;
  locale: string;
  edit: () => void;
  remove: () => void;
}

function GoalItem({ goal, locale, edit, remove }: ItemProps) {
  const { t } = useTranslation("goals");
  const standing = goalStanding(goal.periodStart, goal.periodEnd, localToday());
  return (
    <li className="mv-goals__item" data-testid="goal-item">
      <div className="mv-goals__text">
        <span className="mv-goals__label">
          {goalLabel(goal, t)}
          <Badge tone={standing === "active" ? "success" : "neutral"}>{t(standing)}</Badge>
        </span>
        <span className="mv-settings-muted">
          {formatCents(goal.targetValueCents, goal.currency, locale)} · {periodText(goal.periodStart, goal.periodEnd, locale)}
        </span>
      </div>
      <div className="mv-settings-actions">
        <Button onClick={edit}>{t("edit")}</Button>
        <Button onClick={remove}>{t("delete")}</Button>
      </div>
    </li>
  );
}
