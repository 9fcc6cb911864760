// The goal types the front end offers, in the order of the form's choice; each has a label and
// what it is measured against in the "goals" texts. The back end stores any other type as well.
export const goalTypes = ["monthly_revenue", "monthly_payouts", "monthly_cashflow", "monthly_invoiced"] as const;

export function isKnownGoalType(type: string): boolean {
  return (goalTypes as readonly string[]).includes(type);
}
