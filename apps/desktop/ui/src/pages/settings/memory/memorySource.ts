import type { RecordId } from "../../../client/types";
import { settingsApi, type Memory, type MemoryVersion } from "../api";

// Where the memory card reads and writes: the local store, or the cloud account (which keeps
// no history).
export interface MemorySource {
  list: () => Promise<Memory[]>;
  confirm: (id: RecordId) => Promise<unknown>;
  reject: (id: RecordId) => Promise<unknown>;
  edit: (id: RecordId, content: string) => Promise<unknown>;
  replace: (id: RecordId, content: string) => Promise<unknown>;
  remove: (id: RecordId) => Promise<unknown>;
  history?: (id: RecordId) => Promise<MemoryVersion[]>;
}

export const localMemories: MemorySource = {
  list: settingsApi.listMemories,
  confirm: (id) => settingsApi.confirmMemory(Number(id)),
  reject: (id) => settingsApi.rejectMemory(Number(id)),
  edit: (id, content) => settingsApi.editMemoryContent(Number(id), content),
  replace: (id, content) => settingsApi.supersedeMemory(Number(id), content),
  remove: (id) => settingsApi.deleteMemory(Number(id)),
  history: (id) => settingsApi.getMemoryHistory(Number(id)),
};

export const cloudMemories: MemorySource = {
  // No list: cloud mode ended after the card chose the cloud, so no account's memories to show.
  list: async () => (await settingsApi.listCloudMemories()) ?? [],
  confirm: (id) => settingsApi.cloudConfirmMemory(String(id)),
  reject: (id) => settingsApi.cloudRejectMemory(String(id)),
  edit: (id, content) => settingsApi.editCloudMemoryContent(String(id), content),
  replace: (id, content) => settingsApi.cloudCorrectMemory(String(id), content),
  remove: (id) => settingsApi.deleteCloudMemory(String(id)),
};
