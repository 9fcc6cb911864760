// The brain page's address: its tabs in their order, and the way other pages link to one
// document there. A tab shows only once its view exists.
export const brainTabs = ["brain", "network", "documents", "map", "learned", "timeline"] as const;
export type BrainTab = (typeof brainTabs)[number];

export const brainPath = "/brain";

// The documents tab with the newest document of that file name open.
export function documentPath(fileName: string): string {
  return `${brainPath}?${new URLSearchParams({ tab: "documents", document: fileName })}`;
}
