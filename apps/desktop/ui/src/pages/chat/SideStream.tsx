import { useTranslation } from "react-i18next";
import { useChatStore } from "../../client/chat/chatStore";
import { MessageBubble, TextBubble, ThinkingBubble } from "./MessageBubble";
import { useFollowBottom } from "./useFollowBottom";

const shownPerSide = 30;

// One side of the orb: the assistant's answers on the left, the user's messages on the right.
export function SideStream({ role, assistantName }: { role: "assistant" | "user"; assistantName: string }) {
  const { t } = useTranslation("chat");
  const messages = useChatStore((s) => s.messages);
  const streaming = useChatStore((s) => s.isStreaming);
  const streamText = useChatStore((s) => s.streamingContent);
  const error = useChatStore((s) => s.errorMessage);
  const context = useChatStore((s) => s.contextByMessageId);
  const own = messages.filter((message) => message.role === role).slice(-shownPerSide);
  const left = role === "assistant";
  const ref = useFollowBottom<HTMLDivElement>([own, streamText, error, streaming]);
  return (
    <section className={`mv-side mv-side--${role}`} aria-label={t(`side.${role}`)}>
      <div ref={ref} className="mv-side__scroll">
        {own.map((message) => (
          <MessageBubble key={message.id} message={message} variant="stream" assistantName={assistantName} context={context[message.id]} />
        ))}
        {left && streaming && !streamText && <ThinkingBubble label={t("thinking")} />}
        {left && streamText && <TextBubble text={streamText} tone="streaming" />}
        {left && error && <TextBubble text={error} tone="error" />}
      </div>
    </section>
  );
}
