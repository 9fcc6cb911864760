import { memo, type ReactNode } from "react";
import type { ChatMessage, ContextEntry } from "../../client/chatTypes";
import { classNames } from "../../components/classNames";
import { ContextChips } from "./ContextChips";
import { MessageMarkdown } from "./MessageMarkdown";
import { ReadAloudButton } from "./ReadAloudButton";

export type BubbleVariant = "compact" | "stream";

interface Props {
  message: ChatMessage;
  variant: BubbleVariant;
  assistantName: string;
  context?: ContextEntry[];
}

function Bubble({ message, variant, assistantName, context }: Props) {
  const assistant = message.role === "assistant";
  return (
    <article className={classNames("mv-bubble", `mv-bubble--${variant}`, `mv-bubble--${message.role}`)} data-message-id={message.id}>
      {assistant && (
        <span className="mv-bubble__author">
          {assistantName}
          {message.id > 0 && message.content.trim() !== "" && <ReadAloudButton messageId={message.id} text={message.content} />}
        </span>
      )}
      <div className="mv-bubble__body">
        <MessageMarkdown content={message.content} />
      </div>
      {assistant && context && context.length > 0 && <ContextChips entries={context} />}
    </article>
  );
}

// Drawn again only when its variant, id or content changes (and its context arrives).
export const MessageBubble = memo(
  Bubble,
  (before, after) =>
    before.variant === after.variant &&
    before.message.id === after.message.id &&
    before.message.content === after.message.content &&
    before.context === after.context &&
    before.assistantName === after.assistantName,
);

// `action`: what the user can do about a failure, below its text.
export function TextBubble({ text, tone, action }: { text: string; tone: "streaming" | "error"; action?: ReactNode }) {
  return (
    <div className={classNames("mv-bubble", "mv-bubble--stream", tone === "error" ? "mv-bubble--error" : "mv-bubble--assistant")} role={tone === "error" ? "alert" : undefined}>
      <div className="mv-bubble__body">{tone === "error" ? text : <MessageMarkdown content={text} />}</div>
      {action}
    </div>
  );
}

export function ThinkingBubble({ label }: { label: string }) {
  return (
    <div className="mv-bubble mv-bubble--stream mv-bubble--assistant mv-bubble--thinking" aria-label={label}>
      <span>{label}</span>
      <span className="mv-thinking-dots" aria-hidden="true">
        <i />
        <i />
        <i />
      </span>
    </div>
  );
}
