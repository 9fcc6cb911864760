import { useTranslation } from "react-i18next";
import { isCutOffAnswer } from "../../client/chat/askedAgain";
import { useChatStore } from "../../client/chat/chatStore";
import type { ChatMessage } from "../../client/chatTypes";
import { useVoiceActionsStore } from "../../client/voice/voiceStores";
import { MessageBubble, TextBubble, ThinkingBubble } from "./MessageBubble";
import { useFollowBottom } from "./useFollowBottom";
import { useShownTurn } from "./useShownTurn";

const shownPerRole = 30;

// The last messages of each role, in the order they were written.
function lastOfEachRole(messages: ChatMessage[]): ChatMessage[] {
  const left = { user: shownPerRole, assistant: shownPerRole };
  const kept: ChatMessage[] = [];
  for (let index = messages.length - 1; index >= 0; index -= 1) {
    const message = messages[index];
    if (left[message.role] === 0) continue;
    left[message.role] -= 1;
    kept.push(message);
  }
  return kept.reverse();
}

// Sends the last question again, where a failed or broken answer stands.
export function RetryButton() {
  const { t } = useTranslation("chat");
  const actions = useVoiceActionsStore((s) => s.actions);
  const lastOwn = useChatStore((s) => s.messages.findLast((message) => message.role === "user")?.content ?? null);
  if (lastOwn === null || !actions) return null;
  return (
    <button type="button" className="mv-button mv-button--secondary mv-bubble__retry" onClick={() => actions.sendText(lastOwn)}>
      {t("errorHelp.retry")}
    </button>
  );
}

// The conversation beside the orb, each answer below its question: the user's messages on the
// right, the assistant's on the left, and below the last question the answer on its way.
export function ChatThread({ assistantName }: { assistantName: string }) {
  const { t } = useTranslation("chat");
  const { messages, streaming, streamText, error, context } = useShownTurn();
  const shown = lastOfEachRole(messages);
  // An answer that broke off ends the conversation: it can be asked for again.
  const last = messages.at(-1);
  const brokenLast = last !== undefined && isCutOffAnswer(last);
  const ref = useFollowBottom<HTMLDivElement>([messages, streamText, error, streaming]);
  return (
    <section className="mv-thread" aria-label={t("thread")}>
      <div ref={ref} className="mv-thread__scroll">
        {shown.map((message, index) => (
          // Messages not stored yet share one id.
          <MessageBubble
            key={message.id > 0 ? message.id : `unsaved-${index}`}
            message={message}
            variant="stream"
            assistantName={assistantName}
            context={context[message.id]}
          />
        ))}
        {!streaming && !error && brokenLast && <RetryButton />}
        {streaming && !streamText && <ThinkingBubble label={t("thinking")} />}
        {streamText && <TextBubble text={streamText} tone="streaming" />}
        {error && <TextBubble text={error} tone="error" action={<RetryButton />} />}
      </div>
    </section>
  );
}
