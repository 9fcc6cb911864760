import { useState, type FormEvent, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { useChatStore } from "../../client/chat/chatStore";
import { useVoiceActionsStore } from "../../client/voice/voiceStores";

// Typing stays possible below the orb: Enter sends, Shift+Enter starts a new line.
export function ChatInputBar() {
  const { t } = useTranslation("chat");
  const [text, setText] = useState("");
  const streaming = useChatStore((s) => s.isStreaming);
  const actions = useVoiceActionsStore((s) => s.actions);

  const send = () => {
    if (text.trim() === "" || streaming || !actions) return;
    actions.sendText(text);
    setText("");
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    send();
  };
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    send();
  };

  return (
    <form className="mv-chat-input" onSubmit={onSubmit}>
      <div className="mv-chat-input__row">
        <textarea
          className="mv-input mv-chat-input__field"
          rows={1}
          aria-label={t("input.label")}
          placeholder={t("input.placeholder")}
          value={text}
          disabled={streaming}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <button type="submit" className="mv-button mv-button--primary" disabled={streaming || text.trim() === ""}>
          {t("input.send")}
        </button>
      </div>
      <p className="mv-chat-input__note">{t("input.disclaimer")}</p>
    </form>
  );
}
