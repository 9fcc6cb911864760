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
