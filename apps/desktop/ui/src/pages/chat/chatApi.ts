import type { Conversation, OpenRun } from "../../client/chatTypes";
import { invoke } from "../../client/transport";
import { useDomainQuery } from "../../refresh/useDomainQuery";

// The chat page's own commands; the turn and the conversation list are the frame's (client/api).
export const chatApi = {
  renameConversation: (conversationId: number, title: string) =>
    invoke<Conversation>("rename_conversation", { conversationId, title }),
  deleteConversation: (conversationId: number) => invoke<null>("delete_conversation", { conversationId }),
  agentOpenRuns: () => invoke<OpenRun[]>("agent_open_runs"),
  checkLocalBackendHealth: () => invoke<boolean>("check_local_backend_health"),
};

// The hosted back end's health, asked only while `watched` (a development or test build).
export const useLocalBackendHealth = (watched: boolean) =>
  useDomainQuery([], watched ? chatApi.checkLocalBackendHealth : null, { retry: false });
