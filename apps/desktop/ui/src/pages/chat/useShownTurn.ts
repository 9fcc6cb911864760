import { useChatStore } from "../../client/chat/chatStore";

// What both views of the conversation show: its messages, the answer on its way, the failure,
// and the sources of each answer.
export function useShownTurn() {
  return {
    messages: useChatStore((s) => s.messages),
    streaming: useChatStore((s) => s.isStreaming),
    streamText: useChatStore((s) => s.streamingContent),
    error: useChatStore((s) => s.errorMessage),
    context: useChatStore((s) => s.contextByMessageId),
  };
}
