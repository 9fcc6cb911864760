// The goal types the front end offers, in the order of the form's choice; each has a label and
// what it is measured against in the "goals" texts. The back end stores any other type as well.
export const goalTypes = ["monthly_revenue", "monthly_payouts", "monthly_cashflow", "monthly_invoiced"] as const;

export function isKnownGoalType(type: string): boolean {
  return (goalTypes as readonly string[]).includes(type);
}

// What a goal is called on the page: the label of a known type, else the goal's own title (the
// assistant names the goals it sets), else a neutral name, never the stored type key.
export function goalLabel(goal: { goalType: string; title: string | null }, t: (key: string) => string): string {
  if (isKnownGoalType(goal.goalType)) return t(`types.${goal.goalType}.label`);
  return goal.title?.trim() || t("ownGoal");
}
