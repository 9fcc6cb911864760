import { invoke } from "../../../client/transport";

// A goal on this device, as the goals card reads it; amounts are cents.
export interface BusinessGoal {
  id: number;
  title: string | null;
  goalType: string;
  targetValueCents: number;
  currency: string;
  periodStart: string;
  periodEnd: string;
}

// What the form sends: a goal's definition without its title and unit, which stay as stored.
export interface GoalDefinition {
  goalType: string;
  targetValueCents: number;
  currency: string;
  periodStart: string;
  periodEnd: string;
}

export const goalsApi = {
  list: () => invoke<BusinessGoal[]>("list_business_goals"),
  create: (goal: GoalDefinition) => invoke<BusinessGoal>("create_business_goal", { ...goal }),
  update: (id: number, goal: GoalDefinition) => invoke<BusinessGoal>("update_business_goal", { id, ...goal }),
  remove: (id: number) => invoke<null>("delete_business_goal", { id, confirm: true }),
};
