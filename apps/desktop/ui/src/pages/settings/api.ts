import { useCallback } from "react";
import { Channel } from "../../client/channel";
import { invoke } from "../../client/transport";
import type { DownloadedFile } from "../../components/fileApi";
import type { CloudSessionStatus, GeneralSettings, ProviderSettings, RecordId } from "../../client/types";
import { voiceSettingsApi } from "../../client/voice/voiceSettingsApi";
import { useDomainQuery } from "../../refresh/useDomainQuery";

export type { SpeechMessage, TtsSettings, VoiceSettings, WakeWordSettings } from "../../client/voice/voiceSettingsApi";

// The settings page's commands, one method per command; the window shell's own services
// (autostart, updater, opener) beside them.

export interface ProviderKeyStatus {
  provider: string;
  configured: boolean;
  last4: string | null;
  // Why the keyring could not be read: whether a key is stored is then unknown.
  keyringError?: string | null;
}

export interface ConnectionTestResult {
  status: string;
  message?: string;
}

export type MicrophoneTestMessage =
  | { type: "listening" }
  | { type: "level"; value: number }
  | { type: "error"; kind: string; message?: string };

export interface Memory {
  id: RecordId;
  content: string;
  createdAt: string;
  source: string;
  validationStatus: "pending" | "confirmed" | "rejected" | string;
  supersedesId: RecordId | null;
}

export interface MemoryVersion {
  id: number;
  createdAt: string;
  changeType: "created" | "corrected" | "confirmed" | "deleted" | string;
  content: string;
}

// What the cloud import did; `removed` counts local copies of memories deleted elsewhere.
export interface CloudImportReport {
  found: number;
  added: number;
  updated: number;
  unchanged: number;
  localOnly: number;
  removed: number;
}

// The local mirror's owed work: `pending` includes the `parked` rows no pass retries.
export interface MirrorLag {
  pending: number;
  unclear: number;
  since: string | null;
  lastError: string | null;
  parked: number;
}

export interface ExportReport {
  path: string;
  complete: boolean;
  documentsExported: number;
  missing: string[];
  // The originals' copies beside the document.
  originals: string[];
}

export interface UnattributedData {
  total: number;
  kinds: { label: string; count: number }[];
  canBeClaimed: boolean;
}

export interface DeletionReport {
  complete: boolean;
  keptBusinessRecords: boolean;
  filesOutstanding: string[];
  remaining: string[];
}

export interface ClientErrorEntry {
  label: string | null;
  occurredAt: string;
  appVersion: string;
  message: string;
  stack: string;
}

export interface CloudSettings {
  enabled: boolean;
  supabaseUrl: string;
  supabaseAnonKey: string;
  functionsBaseUrl: string;
}

export interface LocalDataFound {
  confirmedMemoryCount: number;
  hasCommunicationProfile: boolean;
  hasShopConnection: boolean;
  customerSubscriptionCount: number;
  payoutCount: number;
  leadCount: number;
}

export interface MigrationReport {
  memoriesMigrated: number;
  communicationProfileMigrated: boolean;
  shopConnectionMigrated: boolean;
  customerSubscriptionsMigrated: number;
  payoutsMigrated: number;
  leadsMigrated: number;
  memoriesFailed: number;
  customerSubscriptionsFailed: number;
  payoutsFailed: number;
  leadsFailed: number;
}

export interface UpdateOffer {
  version: string;
  date: string | null;
  body: string | null;
}

export type DownloadEvent =
  | { event: "Started"; data: { contentLength: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

export const settingsApi = {
  ...voiceSettingsApi,
  saveGeneralSettings: (settings: GeneralSettings) => invoke<null>("save_general_settings", { settings }),
  saveProviderSettings: (settings: ProviderSettings) => invoke<null>("save_provider_settings", { settings }),
  getProviderStatus: (provider: string) => invoke<ProviderKeyStatus>("get_provider_status", { provider }),
  saveProviderApiKey: (provider: string, apiKey: string) =>
    invoke<ProviderKeyStatus>("save_provider_api_key", { provider, apiKey }),
  deleteProviderApiKey: (provider: string) => invoke<ProviderKeyStatus>("delete_provider_api_key", { provider }),
  sendTestEmail: (from: string, to: string) => invoke<null>("send_test_email", { from, to }),
  testProviderConnection: (provider: string) =>
    invoke<ConnectionTestResult>("test_provider_connection", { provider }),
  listOllamaModels: () => invoke<string[]>("list_ollama_models"),

  listInputDevices: () => invoke<string[]>("list_input_devices"),
  listOutputDevices: () => invoke<string[]>("list_output_devices"),
  startMicrophoneTest: (deviceName: string | null, onMessage: (message: MicrophoneTestMessage) => void) =>
    invoke<null>("start_microphone_test", { deviceName, channel: new Channel<MicrophoneTestMessage>(onMessage) }),
  cancelListening: () => invoke<null>("cancel_listening"),

  listMemories: () => invoke<Memory[]>("list_memories"),
  confirmMemory: (id: number) => invoke<Memory>("confirm_memory", { id }),
  rejectMemory: (id: number) => invoke<Memory>("reject_memory", { id }),
  editMemoryContent: (id: number, content: string) => invoke<Memory>("edit_memory_content", { id, content }),
  supersedeMemory: (supersedesId: number, content: string) =>
    invoke<Memory>("supersede_memory", { supersedesId, content }),
  getMemoryHistory: (memoryId: number) => invoke<MemoryVersion[]>("get_memory_history", { memoryId }),
  deleteMemory: (id: number) => invoke<null>("delete_memory", { id }),
  // Null while cloud mode is off or nobody is signed in.
  listCloudMemories: () => invoke<Memory[] | null>("list_cloud_memories"),
  cloudConfirmMemory: (memoryId: string) => invoke<unknown>("cloud_confirm_memory", { memoryId }),
  cloudRejectMemory: (memoryId: string) => invoke<unknown>("cloud_reject_memory", { memoryId }),
  editCloudMemoryContent: (memoryId: string, content: string) =>
    invoke<Memory>("edit_cloud_memory_content", { memoryId, content }),
  cloudCorrectMemory: (supersedesId: string, content: string) =>
    invoke<unknown>("cloud_correct_memory", { supersedesId, content }),
  deleteCloudMemory: (memoryId: string) => invoke<{ locallyInStep: boolean }>("delete_cloud_memory", { memoryId }),
  importCloudMemories: () => invoke<CloudImportReport>("import_cloud_memories"),
  memoryMirrorLag: () => invoke<MirrorLag>("memory_mirror_lag"),

  exportAllData: () => invoke<ExportReport>("export_all_data"),
  unattributedDataStatus: () => invoke<UnattributedData>("unattributed_data_status"),
  deleteLocalAccount: (keepBusinessRecords: boolean) =>
    invoke<DeletionReport>("delete_local_account", { confirm: true, keepBusinessRecords }),
  listClientErrors: () => invoke<ClientErrorEntry[]>("list_client_errors"),
  clearClientErrors: () => invoke<null>("clear_client_errors"),
  createBackup: (passphrase: string, destPath: string) => invoke<null>("create_backup", { passphrase, destPath }),
  downloadBackup: (passphrase: string, fileName: string) =>
    invoke<DownloadedFile>("create_backup", { passphrase, download: true, fileName }),
  stageRestore: (passphrase: string, backup: Record<string, unknown>) => invoke<null>("stage_restore", { passphrase, ...backup }),

  getCloudSettings: () => invoke<CloudSettings>("get_cloud_settings"),
  saveCloudSettings: (cloudSettings: CloudSettings) => invoke<CloudSettings>("save_cloud_settings", { cloudSettings }),
  cloudLogin: (email: string, password: string) => invoke<CloudSessionStatus>("cloud_login", { email, password }),
  cloudSignup: (email: string, password: string) => invoke<CloudSessionStatus>("cloud_signup", { email, password }),
  detectLocalData: () => invoke<LocalDataFound>("detect_local_data_for_migration"),
  migrateLocalData: () => invoke<MigrationReport>("migrate_local_data_to_cloud"),
  isMirevastAdmin: () => invoke<boolean>("is_mirevast_admin"),

  autostartEnabled: () => invoke<boolean>("plugin:autostart|is_enabled"),
  setAutostart: (enabled: boolean) => invoke<null>(enabled ? "plugin:autostart|enable" : "plugin:autostart|disable"),
  openPath: (path: string) => invoke<null>("plugin:opener|open_path", { path }),
  checkForUpdate: () => invoke<UpdateOffer | null>("plugin:updater|check"),
  downloadUpdate: (onEvent: (event: DownloadEvent) => void) =>
    invoke<null>("plugin:updater|download", { onEvent: new Channel<DownloadEvent>(onEvent) }),
  installUpdate: () => invoke<null>("plugin:updater|install"),
  restart: () => invoke<null>("plugin:process|restart"),
};

// The reads the cards show, each on useDomainQuery: a setting again whenever settings change,
// what the machine reports (devices, models, local data) on mount and on the card's own ask.
export const useVoiceSettings = () => useDomainQuery("settings", settingsApi.getVoiceSettings);
export const useTtsSettings = () => useDomainQuery("settings", settingsApi.getTtsSettings);
export const useWakeWordSettings = () => useDomainQuery("settings", settingsApi.getWakeWordSettings);
export const useSpeechModelStatus = () => useDomainQuery([], settingsApi.speechModelStatus, { retry: false });
export const useInputDevices = () => useDomainQuery([], settingsApi.listInputDevices, { retry: false });
export const useOutputDevices = () => useDomainQuery([], settingsApi.listOutputDevices, { retry: false });
export const useCloudSettings = () => useDomainQuery("settings", settingsApi.getCloudSettings);
export const useLocalDataFound = () => useDomainQuery([], settingsApi.detectLocalData, { retry: false });
export const useUnattributedData = () => useDomainQuery("account", settingsApi.unattributedDataStatus, { retry: false });
export const useClientErrors = () => useDomainQuery([], settingsApi.listClientErrors);
export const useMirevastAdmin = () => useDomainQuery([], settingsApi.isMirevastAdmin, { retry: false });
export const useAutostartEnabled = (shell: boolean) => useDomainQuery([], shell ? settingsApi.autostartEnabled : null, { retry: false });
export const useOllamaModels = () => useDomainQuery([], settingsApi.listOllamaModels, { retry: false });

// Whether a provider's key is stored, and its last four characters.
export function useProviderStatus(provider: string) {
  const read = useCallback(() => settingsApi.getProviderStatus(provider), [provider]);
  return useDomainQuery("settings", read, { retry: false });
}
