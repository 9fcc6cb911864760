export type RuntimeMode = "production_cloud" | "development" | "test";

// Cloud records carry text ids, local records numbers; a view passes back what it received.
export type RecordId = number | string;

export interface CloudSessionState {
  cloudEnabled: boolean;
  authenticated: boolean;
  loading: boolean;
}

// The cloud twin of a command serves only while cloud mode is on and a session exists.
export function isCloudActive(session: CloudSessionState): boolean {
  return session.cloudEnabled && session.authenticated;
}

// The shipped build keeps business records in the cloud account alone: without it, a local
// write of them is refused, so the page asks for the sign-in first. Unknown modes let the
// back end decide.
export const needsCloudAccount = (mode: RuntimeMode | null, cloud: boolean) => !cloud && mode === "production_cloud";

// The keyring's state as the back end tells it, with its text for the user (null while usable).
export type KeyringStateName = "usable" | "unreachable" | "locked" | "declined" | "waiting";

export interface KeyringStateMessage {
  state: KeyringStateName;
  message: string | null;
}

// get_cloud_session_status, and the answer of signing in or up.
export interface CloudSessionStatus {
  cloudEnabled: boolean;
  authenticated: boolean;
  email: string | null;
}

export interface GeneralSettings {
  startWithWindows: boolean;
  minimizeToTray: boolean;
  language: string;
}

// Other members the back end may add are sent back unchanged.
export interface ProviderSettings {
  activeProvider: "anthropic" | "openai" | "ollama";
  ollamaModel: string;
  [member: string]: unknown;
}

export interface AiIdentity {
  preferredAddress: string;
  assistantName: string;
  userGender: string;
  voiceId: string;
  setupCompleted: boolean;
  voiceSetupRequired: boolean;
}

// One voice of the catalogue and what the voice service says of it.
export interface CustomerVoice {
  id: string;
  gender: "male" | "female";
  local: boolean;
  available: boolean;
  auditionable: boolean;
  verified: boolean;
  state: string;
  detail: string;
}
