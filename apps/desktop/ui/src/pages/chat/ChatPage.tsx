import { useEffect, useMemo, useState, type CSSProperties } from "react";
import { useTranslation } from "react-i18next";
import { useChatStore } from "../../client/chat/chatStore";
import { useAssistantName } from "../../client/identityStore";
import { useSpeechOutput } from "../../client/voice/useSpeechOutput";
import { useVoiceActionsStore } from "../../client/voice/voiceStores";
import { useResponsiveSize } from "../../components/useResponsiveSize";
import { ChatHeader } from "./ChatHeader";
import { ChatThread } from "./ChatThread";
import { ChatInputBar } from "./ChatInputBar";
import { ConversationList, reopenLastConversation } from "./ConversationList";
import { MessageList } from "./MessageList";
import { OpenRunsPanel } from "./OpenRunsPanel";
import { OrbColumn, smallestOrb } from "./OrbColumn";
import { ReadAloudContext } from "./ReadAloudButton";
import { TurnStepsPanel } from "./TurnStepsPanel";
import { useWindowMatches } from "./useWindowMatches";
import "./chat.css";
import { registerChatTexts } from "./texts/registerChatTexts";

registerChatTexts();

// The conversation around the orb. The turn itself belongs to the frame's controller; this page
// only shows the chat store and calls the voice actions. It is built afresh for every account:
// nothing it loaded or opened for one stays under another.
export function ChatPage() {
  const accountScope = useChatStore((s) => s.accountScope);
  return <AccountChat key={accountScope} />;
}

function AccountChat() {
  const { t } = useTranslation("chat");
  const [historyOpen, setHistoryOpen] = useState(false);
  const assistantName = useAssistantName();
  const streaming = useChatStore((s) => s.isStreaming);
  const trading = useChatStore((s) => s.conversations.find((c) => c.id === s.activeConversationId)?.module === "trading");
  const actions = useVoiceActionsStore((s) => s.actions);
  const speech = useSpeechOutput(() => {});
  const readAloud = useMemo(() => ({ speak: speech.speak, stop: speech.stop }), [speech.speak, speech.stop]);
  // The orb's size by the window, bounded by its height too: the page never grows past the
  // window. The open history lays out its room from it. Where the conversation shares the width
  // with the orb's column and the room its glow needs to fade (every width past the one column
  // of chat.css), the orb takes a smaller share of it.
  const byWindow = useResponsiveSize(smallestOrb, 440, 0.34, 0.4);
  const besideConversation = useResponsiveSize(smallestOrb, 440, 0.2, 0.4);
  const sharesWidth = useWindowMatches("(min-width: 64rem)");
  const orbSize = sharesWidth && !historyOpen ? besideConversation : byWindow;
  useEffect(() => void reopenLastConversation(), []);

  return (
    <ReadAloudContext.Provider value={readAloud}>
      <div className="mv-chat">
        <ChatHeader assistantName={assistantName} historyOpen={historyOpen} onToggleHistory={() => setHistoryOpen(!historyOpen)} trading={trading} />
        <div className={historyOpen ? "mv-chat__body mv-chat__body--history" : "mv-chat__body"} style={{ "--mv-chat-orb": `${orbSize}px` } as CSSProperties}>
          <div className="mv-chat__columns">
            <ChatThread assistantName={assistantName} />
            <OrbColumn size={orbSize} historyOpen={historyOpen} />
          </div>
          {historyOpen && (
            <aside className="mv-chat__history" aria-label={t("history.title")}>
              <ConversationList />
              <MessageList assistantName={assistantName} />
            </aside>
          )}
        </div>
        {streaming && actions && (
          <button type="button" className="mv-button mv-button--secondary mv-chat__stop" onClick={() => void actions.cancelGeneration()}>
            {t("stop")}
          </button>
        )}
        <OpenRunsPanel />
        <TurnStepsPanel />
        <ChatInputBar />
      </div>
    </ReadAloudContext.Provider>
  );
}
