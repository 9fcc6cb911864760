import type { RecordId } from "../../../client/types";
import { settingsApi, type Memory, type MemoryVersion } from "../api";

// Where the memory card reads and writes: the local store now; a cloud source with the same
// shape (and without history) can stand beside it.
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
