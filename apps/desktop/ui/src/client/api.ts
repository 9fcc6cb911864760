import type { AiIdentity, CloudSessionStatus, GeneralSettings, ProviderSettings, RuntimeMode } from "./types";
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
  cloudLogout: () => invoke<null>("cloud_logout"),
  getGeneralSettings: () => invoke<GeneralSettings>("get_general_settings"),
  getProviderSettings: () => invoke<ProviderSettings>("get_provider_settings"),
  getAiIdentity: () => invoke<AiIdentity>("get_ai_identity"),
  saveAiIdentity: (identity: AiIdentity) => invoke<AiIdentity>("save_ai_identity", { identity }),
};
