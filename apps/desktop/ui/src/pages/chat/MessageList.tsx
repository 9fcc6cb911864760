import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { isCutOffAnswer } from "../../client/chat/askedAgain";
import { RetryButton } from "./ChatThread";
import { MessageBubble, ThinkingBubble } from "./MessageBubble";
import { MessageMarkdown } from "./MessageMarkdown";
import { useShownTurn } from "./useShownTurn";

// The open conversation in the history panel, classic style, scrolled to its end on changes: a
// failed answer's retry comes into view.
export function MessageList({ assistantName }: { assistantName: string }) {
  const { t } = useTranslation("chat");
  const { messages, streaming, streamText, error, context } = useShownTurn();
  const end = useRef<HTMLDivElement>(null);
  // Braces: newer browsers answer the scroll with a promise, which must not become the cleanup.
  useEffect(() => {
    end.current?.scrollIntoView?.({ behavior: "smooth", block: "end" });
  }, [messages, streamText, error]);

  if (messages.length === 0 && !streaming && !error) return <p className="mv-messages__empty">{t("messages.empty")}</p>;
  return (
    <div className="mv-messages">
      {messages.map((message) => (
        <MessageBubble key={message.id} message={message} variant="compact" assistantName={assistantName} context={context[message.id]} />
      ))}
      {!streaming && !error && messages.length > 0 && isCutOffAnswer(messages[messages.length - 1]) && <RetryButton />}
      {streaming && !streamText && <ThinkingBubble label={t("thinking")} />}
      {streamText && (
        <div className="mv-bubble mv-bubble--compact mv-bubble--assistant">
          <div className="mv-bubble__body">
            <MessageMarkdown content={streamText} />
          </div>
        </div>
      )}
      {/* The thread beside the orb gives way to the open history, and its retry with it: the
          failed answer's retry stands here then. */}
      {error && (
        <>
          <p className="mv-alert mv-alert--error" role="alert">
            {error}
          </p>
          <RetryButton />
        </>
      )}
      <div ref={end} />
    </div>
  );
}
