import { useTranslation } from "react-i18next";
import { useChatStore } from "../../client/chat/chatStore";
import { useVoiceActionsStore } from "../../client/voice/voiceStores";
import { classNames } from "../../components/classNames";
import { ConfirmationCard } from "./ConfirmationCard";
import { evidenceLine, toolLabel } from "./turnStepText";

const knownStatuses = new Set(["ok", "needs_input", "denied", "failed", "unknown"]);

// What the running turn's tools did, what it could not resume, and what waits for a decision.
export function TurnStepsPanel() {
  const { t } = useTranslation("chat");
  const steps = useChatStore((s) => s.turnSteps);
  const pending = useChatStore((s) => s.pendingActions);
  const note = useChatStore((s) => s.notResumableNote);
  const actions = useVoiceActionsStore((s) => s.actions);
  if (steps.length === 0 && pending.length === 0 && !note) return null;
  // A call held for the owner's approval: its message speaks to the model, the card below to the owner.
  const awaiting = (step: { status: string; tool: string }) => step.status === "denied" && pending.some((action) => action.tool === step.tool);
  return (
    <section className="mv-steps" aria-label={t("steps.title")}>
      {steps.length > 0 && (
        <ol className="mv-steps__list">
          {steps.map((step, index) => {
            const status = knownStatuses.has(step.status) ? step.status : "unknown";
            const evidence = evidenceLine(step.evidence);
            return (
              <li key={index} className={classNames("mv-step", `mv-step--${status}`)}>
                <span className="mv-step__dot" aria-hidden="true" />
                <span className="mv-step__status">{t(`steps.status.${status}`)}</span>
                <span className="mv-step__tool">{toolLabel(step.tool)}</span>
                {step.replayed && <span className="mv-step__replayed">{t("steps.replayed")}</span>}
                <span className="mv-step__message">{awaiting(step) ? t("steps.awaitingApproval") : step.message}</span>
                {evidence && <span className="mv-step__evidence">{evidence}</span>}
              </li>
            );
          })}
        </ol>
      )}
      {note && <p className="mv-steps__note">{note}</p>}
      {actions &&
        pending.map((action) => (
          <ConfirmationCard
            key={action.callId}
            action={action}
            onApprove={() => void actions.confirmPendingAction(action.callId)}
            onRevise={(text) => void actions.revisePendingAction(action.callId, text)}
            onDecline={() => void actions.declinePendingAction(action.callId)}
          />
        ))}
    </section>
  );
}
