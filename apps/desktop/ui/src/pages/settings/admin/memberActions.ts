import { adminApi, type ActionArguments } from "./adminApi";

export type MemberAction = "suspend" | "reactivate" | "revoke" | "emergency" | "integration";

interface ActionRule {
  danger: boolean;
  needsReason: boolean;
  typedEmail: boolean;
  run: (args: ActionArguments) => Promise<unknown>;
}

// What each action asks for before it may run.
export const actionRules: Record<MemberAction, ActionRule> = {
  suspend: { danger: true, needsReason: true, typedEmail: false, run: adminApi.suspend },
  reactivate: { danger: false, needsReason: false, typedEmail: false, run: adminApi.reactivate },
  revoke: { danger: false, needsReason: true, typedEmail: false, run: adminApi.revokeSessions },
  emergency: { danger: true, needsReason: true, typedEmail: true, run: adminApi.emergencyDisconnect },
  integration: { danger: true, needsReason: true, typedEmail: false, run: adminApi.disconnectIntegration },
};

export interface ActionForm {
  reasonCode: string;
  note: string;
  typedEmail: string;
  acknowledged: boolean;
}

// Whether the confirm button may be pressed.
export function mayConfirm(
  action: MemberAction,
  form: ActionForm,
  { memberEmail, ownAccount, running }: { memberEmail: string; ownAccount: boolean; running: boolean },
): boolean {
  const rule = actionRules[action];
  if (running) return false;
  if (rule.needsReason && form.reasonCode === "other" && form.note.trim() === "") return false;
  if (rule.typedEmail && form.typedEmail.trim().toLowerCase() !== memberEmail.toLowerCase()) return false;
  if (rule.danger && ownAccount && !form.acknowledged) return false;
  return true;
}

// The arguments as sent: the note trimmed (none when blank), the typed e-mail trimmed.
export function actionArguments(
  action: MemberAction,
  form: ActionForm,
  { userId, ownAccount, provider }: { userId: string; ownAccount: boolean; provider?: string },
): ActionArguments {
  const rule = actionRules[action];
  const note = form.note.trim();
  return {
    userId,
    reasonNote: note === "" ? null : note,
    ...(rule.needsReason ? { reasonCode: form.reasonCode } : {}),
    ...(action === "suspend" || action === "revoke" || action === "emergency"
      ? { acknowledgeSelf: ownAccount && form.acknowledged }
      : {}),
    ...(rule.typedEmail ? { confirmation: form.typedEmail.trim() } : {}),
    ...(action === "integration" ? { provider } : {}),
  };
}
