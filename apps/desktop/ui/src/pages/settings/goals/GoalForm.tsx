import { useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Button } from "../../../components/Button";
import { Input } from "../../../components/Input";
import { NumberField } from "../../../components/NumberField";
import { Select } from "../../../components/Select";
import { useRevealedForm } from "../../../components/useRevealedForm";
import { SettingError } from "../SettingError";
import type { BusinessGoal, GoalDefinition } from "./goalsApi";
import { checkGoalForm, currentMonth } from "./goalRules";
import { goalLabel, goalTypes, isKnownGoalType } from "./goalTypes";

interface Props {
  goal: BusinessGoal | null; // null: a new goal
  save: (definition: GoalDefinition) => Promise<unknown>;
  close: () => void;
}

// "Neues Ziel" or "Ziel bearbeiten": the type, the target amount and the period, checked here
// before they are sent; a failure of the back end stays in the form with the typed values.
export function GoalForm({ goal, save, close }: Props) {
  const { t } = useTranslation("goals");
  const month = currentMonth();
  const [type, setType] = useState(goal?.goalType ?? goalTypes[0]);
  const [amount, setAmount] = useState<number | null>(goal?.targetValueCents ?? null);
  const [start, setStart] = useState(goal?.periodStart ?? month.start);
  const [end, setEnd] = useState(goal?.periodEnd ?? month.end);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const types = isKnownGoalType(type) ? [...goalTypes] : [...goalTypes, type];
  // Opened from the card's head or from a goal further down the list.
  const form = useRevealedForm<HTMLFormElement>(goal?.id ?? null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const checked = checkGoalForm(amount, start, end);
    if ("refusal" in checked) {
      setError(t(`refusals.${checked.refusal}`));
      return;
    }
    setError(null);
    setSaving(true);
    try {
      await save({ goalType: type, targetValueCents: checked.cents, currency: "EUR", periodStart: start, periodEnd: end });
      close();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setSaving(false);
    }
  };

  const label = (id: string) => goalLabel({ goalType: id, title: id === goal?.goalType ? goal.title : null }, t);
  return (
    <form ref={form} className="mv-settings-panel mv-goal-form" onSubmit={(event) => void submit(event)}>
      <h4 className="mv-settings-card__title">{goal ? t("editTitle") : t("newTitle")}</h4>
      <label className="mv-settings-field">
        {t("type")}
        <Select value={type} onChange={(event) => setType(event.target.value)}>
          {types.map((id) => (
            <option key={id} value={id}>
              {label(id)}
            </option>
          ))}
        </Select>
        {isKnownGoalType(type) && <small>{t("measuredBy", { value: t(`types.${type}.measure`) })}</small>}
      </label>
      <NumberField kind="money" label={t("amount")} fieldClassName="mv-settings-field" placeholder={t("amountPlaceholder")} value={amount} onValueChange={setAmount} />
      <div className="mv-goal-form__period">
        <label className="mv-settings-field">
          {t("from")}
          <Input type="date" value={start} onChange={(event) => setStart(event.target.value)} />
        </label>
        <label className="mv-settings-field">
          {t("to")}
          <Input type="date" value={end} onChange={(event) => setEnd(event.target.value)} />
        </label>
      </div>
      <SettingError error={error} />
      <div className="mv-settings-actions">
        <Button type="submit" variant="primary" disabled={saving}>
          {goal ? t("saveChanges") : t("save")}
        </Button>
        <Button onClick={close} disabled={saving}>
          {t("cancel")}
        </Button>
      </div>
    </form>
  );
}
