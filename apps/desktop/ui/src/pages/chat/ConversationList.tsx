import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { api } from "../../client/api";
import { rememberedConversation } from "../../client/chat/chatMemory";
import { useChatStore } from "../../client/chat/chatStore";
import { chatApi } from "./chatApi";
import { groupConversations } from "./conversationGroups";
import { ConversationRow } from "./ConversationRow";

export async function openConversation(id: number | null): Promise<void> {
  const chat = useChatStore.getState();
  chat.setActiveConversation(id);
  if (id === null) return;
  const messages = await api.getConversationMessages(id).catch(() => []);
  // Another conversation may have been opened meanwhile.
  if (useChatStore.getState().activeConversationId === id) useChatStore.getState().setMessages(messages);
}

// After a reload the conversation open before it is opened again, if it still exists.
export async function reopenLastConversation(): Promise<void> {
  const last = rememberedConversation();
  if (last === null || useChatStore.getState().activeConversationId !== null) return;
  const list = await api.listConversations().catch(() => []);
  const chat = useChatStore.getState();
  chat.setConversations(list);
  if (chat.activeConversationId === null && !chat.isStreaming && list.some((c) => c.id === last)) await openConversation(last);
}

async function renameConversation(id: number, title: string): Promise<void> {
  const renamed = await chatApi.renameConversation(id, title);
  const chat = useChatStore.getState();
  chat.setConversations(chat.conversations.map((c) => (c.id === renamed.id ? renamed : c)));
}

async function deleteConversation(id: number, question: string): Promise<void> {
  if (!window.confirm(question)) return;
  try {
    await chatApi.deleteConversation(id);
  } catch {
    return;
  }
  const chat = useChatStore.getState();
  chat.setConversations(chat.conversations.filter((c) => c.id !== id));
  if (chat.activeConversationId === id) chat.setActiveConversation(null);
}

// The stored conversations by day, loaded each time the list is shown and again when the thread
// on screen is one the list does not hold yet (a turn just started it). A failed load says so
// rather than claiming there are none.
export function ConversationList() {
  const { t } = useTranslation("chat");
  const conversations = useChatStore((s) => s.conversations);
  const activeId = useChatStore((s) => s.activeConversationId);
  const [failed, setFailed] = useState(false);
  const load = useCallback(() => {
    api.listConversations().then(
      (list) => {
        useChatStore.getState().setConversations(list);
        setFailed(false);
      },
      () => setFailed(true),
    );
  }, []);
  const unlisted = activeId !== null && !conversations.some((c) => c.id === activeId);

  useEffect(load, [load]);
  useEffect(() => {
    if (unlisted) load();
  }, [unlisted, activeId, load]);

  const groups = groupConversations(conversations, new Date());
  return (
    <nav className="mv-conversations" aria-label={t("list.title")}>
      <button type="button" className="mv-button mv-button--secondary mv-conversations__new" onClick={() => void openConversation(null)}>
        {t("list.new")}
      </button>
      {failed && conversations.length === 0 ? (
        <p className="mv-conversations__empty" role="alert">
          {t("list.loadFailed")}{" "}
          <button type="button" className="mv-button mv-button--ghost" onClick={load}>
            {t("list.retry")}
          </button>
        </p>
      ) : conversations.length === 0 ? (
        <p className="mv-conversations__empty">{t(activeId === null ? "list.empty" : "list.onlyCurrent")}</p>
      ) : (
        <>
          {groups.map(({ group, conversations: members }) => (
            <section key={group} className="mv-conversations__group">
              <h3 className="mv-section-title">{t(`list.groups.${group}`)}</h3>
              <ul>
                {members.map((conversation) => (
                  <ConversationRow
                    key={conversation.id}
                    conversation={conversation}
                    active={conversation.id === activeId}
                    onOpen={() => void openConversation(conversation.id)}
                    onRename={(title) => renameConversation(conversation.id, title)}
                    onDelete={() => void deleteConversation(conversation.id, t("list.confirmDelete", { title: conversation.title }))}
                  />
                ))}
              </ul>
            </section>
          ))}
          <p className="mv-conversations__count">{t("list.count", { count: conversations.length })}</p>
        </>
      )}
    </nav>
  );
}
