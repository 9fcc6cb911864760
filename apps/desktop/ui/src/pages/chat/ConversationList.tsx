import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { api } from "../../client/api";
import { rememberedConversation } from "../../client/chat/chatMemory";
import { useChatStore, type ChatState } from "../../client/chat/chatStore";
import { useLatestRequest } from "../../refresh/useLatestRequest";
import { chatApi } from "./chatApi";
import { groupConversations } from "./conversationGroups";
import { ConversationRow } from "./ConversationRow";

export async function openConversation(id: number | null): Promise<void> {
  const chat = useChatStore.getState();
  chat.setActiveConversation(id);
  if (id === null) return;
  const { accountScope } = chat;
  const messages = await api.getConversationMessages(id).catch(() => []);
  // Another conversation, or another account, may have been opened meanwhile.
  const now = useChatStore.getState();
  if (now.accountScope === accountScope && now.activeConversationId === id) now.setMessages(messages);
}

// Nothing on screen that opening a conversation would take away: no thread, no text waiting to
// be sent again, no turn.
const showsNothing = (chat: ChatState) => chat.activeConversationId === null && chat.messages.length === 0 && !chat.isStreaming && chat.errorMessage === null;

// After a reload, or back in an account, the conversation open there before is opened again, if
// the account still has it.
export async function reopenLastConversation(): Promise<void> {
  const { accountScope } = useChatStore.getState();
  const last = rememberedConversation(accountScope);
  if (last === null || !showsNothing(useChatStore.getState())) return;
  const list = await api.listConversations().catch(() => []);
  const chat = useChatStore.getState();
  if (chat.accountScope !== accountScope) return;
  chat.setConversations(list);
  if (showsNothing(chat) && list.some((c) => c.id === last)) await openConversation(last);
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
  const request = useLatestRequest();
  const load = useCallback(() => {
    const { accountScope } = useChatStore.getState();
    void request.start(
      api.listConversations(),
      (list) => {
        if (useChatStore.getState().accountScope !== accountScope) return;
        useChatStore.getState().setConversations(list);
        setFailed(false);
      },
      () => setFailed(true),
    );
  }, [request]);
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
