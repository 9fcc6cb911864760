import { invoke } from "../../../client/transport";
import type { ModuleGraph } from "./timelineLayout";

export const timelineApi = {
  // The modules' graph over a time range: the cloud account's when it is active.
  moduleGraph: (cloud: boolean, range: string) =>
    invoke<ModuleGraph | null>(cloud ? "get_cloud_brain_graph" : "get_brain_graph", { range }),
};
