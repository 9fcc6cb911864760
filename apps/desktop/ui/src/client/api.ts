import { useDomainQuery } from "../refresh/useDomainQuery";
import { Channel } from "./channel";
import type { ChatMessage, ChatStreamEvent, Confirmation, Conversation, VoiceEvent } from "./chatTypes";
import type {
  AiIdentity,
  CloudSessionStatus,
  CustomerVoice,
  GeneralSettings,
  KeyringStateMessage,
  ProviderSettings,
  RuntimeMode,
} from "./types";
import { invoke } from "./transport";

export interface NewsProvider {
  id: string;
  name: string;
  implemented: boolean;
}

export interface OrderflowProvider extends NewsProvider {
  coverage: string;
}

export interface CalendarProvider {
  id: string;
  name: string;
  available: boolean;
  note: string;
  limitation: string | null;
}

export interface ClientErrorRecord {
  occurredAt: string;
  label: string | null;
  message: string;
  stack: string;
  appVersion: string;
}

// One method per command the frame and several pages share: positional values become the
// camelCase argument object. A page's own commands live in its folder.
export const api = {
  getRuntimeMode: () => invoke<RuntimeMode>("get_runtime_mode"),
  isLocalBackendTestBuild: () => invoke<boolean>("is_local_backend_test_build"),
  logVoiceDiagnostic: (stage: string, detail: string) =>
    invoke<null>("log_voice_diagnostic", { stage, detail }),
  listOrderflowProviders: () => invoke<OrderflowProvider[]>("list_orderflow_providers"),
  listNewsProviders: () => invoke<NewsProvider[]>("list_news_providers"),
  calendarProviders: () => invoke<CalendarProvider[]>("calendar_providers"),
  recordClientError: (label: string | null, message: string, stack: string) =>
    invoke<null>("record_client_error", { label, message, stack }),
  listClientErrors: () => invoke<ClientErrorRecord[]>("list_client_errors"),
  clearClientErrors: () => invoke<null>("clear_client_errors"),
  getCloudSessionStatus: () => invoke<CloudSessionStatus>("get_cloud_session_status"),
  // Whether the model of the next answer answers now: the hosted chat while signed in, else the
  // chosen provider (`road` names which).
  checkAiReach: (signedIn: boolean) => invoke<{ road: string; reachable: boolean }>("check_ai_reach", { signedIn }),
  cloudLogout: () => invoke<null>("cloud_logout"),
  // What the keyring was last found to be, and its unlock asked for at the user's word.
  getKeyringState: () => invoke<KeyringStateMessage>("get_keyring_state"),
  unlockKeyring: () => invoke<KeyringStateMessage>("unlock_keyring"),
  getGeneralSettings: () => invoke<GeneralSettings>("get_general_settings"),
  getProviderSettings: () => invoke<ProviderSettings>("get_provider_settings"),
  getAiIdentity: () => invoke<AiIdentity>("get_ai_identity"),
  // The product tour's flag of the profile, beside the one of the browser view's storage.
  getProductTourDone: () => invoke<boolean>("get_product_tour_done"),
  saveProductTourDone: () => invoke<null>("save_product_tour_done"),
  // The income of a span of days, from the cloud account's books when it is active.
  incomeSummary: (cloud: boolean, range: { from: string; to: string }) =>
    invoke<{ incomeCents: number } | null>(cloud ? "cloud_cashflow_summary" : "cashflow_summary", range),
  saveAiIdentity: (identity: AiIdentity) => invoke<AiIdentity>("save_ai_identity", { identity }),

  // The chat turn runs in the frame; the chat page shows its conversations.
  sendMessage: (
    conversationId: number | null,
    content: string,
    inputMode: "text" | "voice",
    onMessage: (message: ChatStreamEvent) => void,
    module: string,
    generationId: string,
    resumeRunId: string | null,
    confirmations: Confirmation[] | null,
  ) =>
    invoke<null>("send_message", {
      conversationId,
      content,
      inputMode,
      channel: new Channel<ChatStreamEvent>(onMessage),
      module,
      generationId,
      resumeRunId,
      confirmations,
    }),
  cancelGeneration: (generationId: string) => invoke<boolean>("cancel_generation", { generationId }),
  listConversations: () => invoke<Conversation[]>("list_conversations"),
  getConversationMessages: (conversationId: number) =>
    invoke<ChatMessage[]>("get_conversation_messages", { conversationId }),

  // The voice layer of the frame: push-to-talk, the dialog state and live voice's token.
  getVoiceDialogState: () => invoke<string>("get_voice_dialog_state"),
  localSttModelAvailable: () => invoke<boolean>("local_stt_model_available"),
  startListening: (deviceName: string | null, sensitivity: number, onMessage: (message: VoiceEvent) => void) =>
    invoke<null>("start_listening", { deviceName, sensitivity, channel: new Channel<VoiceEvent>(onMessage) }),
  stopListening: () => invoke<null>("stop_listening"),
  cancelListening: () => invoke<null>("cancel_listening"),
  startFollowUpListening: () => invoke<null>("start_follow_up_listening"),
  voiceBackendToken: () => invoke<string | null>("voice_backend_token"),
  listCustomerVoices: () => invoke<CustomerVoice[]>("list_customer_voices"),
  // The spoken WAV file, Base64, in one of the four voices as this PC speaks it.
  previewLocalVoice: (text: string, speed: number, voiceId: string) =>
    invoke<string>("preview_local_voice", { text, speed, voiceId }),
};

// The reads of these commands that views show, each on useDomainQuery: again when its domain
// changes, and never overwritten by a late answer. What does not change while the program runs
// is read on mount and for each account only.
export const useGeneralSettings = () => useDomainQuery("settings", api.getGeneralSettings);
export const useProviderSettings = () => useDomainQuery("settings", api.getProviderSettings);
export const useAiIdentity = () => useDomainQuery("settings", api.getAiIdentity);
export const useRuntimeMode = () => useDomainQuery([], api.getRuntimeMode);
export const useLocalBackendTestBuild = () => useDomainQuery([], api.isLocalBackendTestBuild, { retry: false });
export const useCalendarProviders = () => useDomainQuery("calendar", api.calendarProviders);
