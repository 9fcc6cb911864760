import type { ChatMessage } from "../chatTypes";

// The note the back end closes an answer with that broke off; the checks may add their own
// notes after it.
const cutOffNote = "_(Diese Antwort wurde unterbrochen und ist unvollständig.)_";

export const isCutOffText = (text: string) => text.includes(cutOffNote);

export const isCutOffAnswer = (message: ChatMessage) => message.role === "assistant" && isCutOffText(message.content);

// The conversation's last question, while it waits for its answer: none came, or only one that
// broke off. Sent again, the back end asks it once more instead of storing it a second time, and
// answers in the broken answer's place.
export function waitingQuestion(messages: readonly ChatMessage[]): { question: ChatMessage; brokenAnswer: ChatMessage | null } | null {
  const last = messages.at(-1);
  const brokenAnswer = last && isCutOffAnswer(last) ? last : null;
  const question = brokenAnswer ? messages.at(-2) : last;
  return question?.role === "user" ? { question, brokenAnswer } : null;
}
