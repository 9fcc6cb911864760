import { useCallback, useEffect, useState } from "react";
import { errorMessage } from "../../../client/errors";
import { useDomainReload } from "../../../refresh/useDomainReload";
import { useRequestGuard } from "../../../refresh/useRequestGuard";
import { graphApi } from "./graphApi";
import type { BrainHypothesis, BrainNode, ClusterSummary, HubSummary, NodeRelationship } from "./graphTypes";
import type { Focus } from "./networkLayout";

export type Hubs = { state: "loading" } | { state: "signedOut" } | { state: "failed"; error: string } | { state: "ready"; hubs: HubSummary[] };

const searchDelayMs = 220;
const top: Focus = { level: "hubs", hub: null, cluster: null };

// The explorer's state: what is loaded for the focus and the selection, the search, and the
// writes, after each of which everything shown is loaded again. Answers for an older focus,
// selection or search are dropped.
export function useNetwork() {
  const [hubs, setHubs] = useState<Hubs>({ state: "loading" });
  const [hypotheses, setHypotheses] = useState<BrainHypothesis[]>([]);
  const [focus, setFocus] = useState<Focus>(top);
  const [clusters, setClusters] = useState<ClusterSummary[]>([]);
  const [nodes, setNodes] = useState<BrainNode[]>([]);
  const [selected, setSelected] = useState<BrainNode | null>(null);
  const [relationships, setRelationships] = useState<NodeRelationship[]>([]);
  const [query, setQuery] = useState("");
  const [hits, setHits] = useState<BrainNode[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [alert, setAlert] = useState<string | null>(null);
  const [revision, setRevision] = useState(0);
  const topGuard = useRequestGuard();
  const clusterGuard = useRequestGuard();
  const nodeGuard = useRequestGuard();
  const relationGuard = useRequestGuard();
  const searchGuard = useRequestGuard();

  // Again after every write (`revision`) and when the account changes.
  const loadTop = useCallback(async () => {
    const current = topGuard();
    try {
      const [list, open] = await Promise.all([graphApi.hubs(), graphApi.hypotheses()]);
      if (!current()) return true;
      setHubs(list === null ? { state: "signedOut" } : { state: "ready", hubs: list });
      setHypotheses(open ?? []);
      return true;
    } catch (failure) {
      if (current()) setHubs({ state: "failed", error: errorMessage(failure) });
      return false;
    }
  }, [topGuard, revision]);
  useDomainReload("account", loadTop);

  useEffect(() => {
    const current = clusterGuard();
    if (focus.hub === null) return setClusters([]);
    const hub = focus.hub;
    graphApi.clusters(hub).then(
      (list) => {
        if (!current()) return;
        setClusters(list ?? []);
        // A hub without clusters opens straight onto its nodes.
        if ((list ?? []).length === 0) setFocus((now) => (now.level === "clusters" && now.hub === hub ? { ...now, level: "nodes" } : now));
      },
      (failure) => current() && setAlert(errorMessage(failure)),
    );
  }, [clusterGuard, focus.hub, revision]);

  useEffect(() => {
    const current = nodeGuard();
    if (focus.level !== "nodes" || focus.hub === null) return setNodes([]);
    graphApi.nodes(focus.hub, focus.cluster).then(
      (list) => current() && setNodes(list ?? []),
      (failure) => current() && setAlert(errorMessage(failure)),
    );
  }, [nodeGuard, focus, revision]);

  const selectedId = selected?.id ?? null;
  useEffect(() => {
    const current = relationGuard();
    setRelationships([]);
    if (selectedId === null) return;
    graphApi.relationships(selectedId).then(
      (list) => current() && setRelationships(list ?? []),
      () => current() && setRelationships([]),
    );
  }, [relationGuard, selectedId, revision]);

  useEffect(() => {
    const text = query.trim();
    const current = searchGuard();
    if (text.length < 2) return setHits(null);
    const timer = setTimeout(() => {
      graphApi.search(text).then(
        (found) => current() && setHits(found ?? []),
        () => current() && setHits([]),
      );
    }, searchDelayMs);
    return () => clearTimeout(timer);
  }, [searchGuard, query]);

  const act = useCallback(async (write: () => Promise<unknown>, after?: () => void) => {
    setBusy(true);
    setAlert(null);
    try {
      await write();
      after?.();
    } catch (failure) {
      setAlert(errorMessage(failure));
    } finally {
      setBusy(false);
      setRevision((value) => value + 1);
    }
  }, []);

  // A node named by a relationship: from what is loaded, else found by its label.
  const selectById = useCallback(
    async (id: string, label: string) => {
      const known = [...(hits ?? []), ...nodes].find((node) => node.id === id);
      if (known) return setSelected(known);
      const found = await graphApi.search(label).catch(() => null);
      const node = found?.find((entry) => entry.id === id);
      if (node) setSelected(node);
    },
    [hits, nodes],
  );

  const focusOn = useCallback((next: Focus) => {
    setFocus(next);
    if (next.level === "hubs") setSelected(null);
  }, []);

  return {
    hubs,
    hypotheses,
    focus,
    focusOn,
    clusters,
    shownNodes: hits ?? nodes,
    searching: hits !== null,
    selected,
    select: setSelected,
    selectById,
    relationships,
    query,
    setQuery,
    busy,
    alert,
    act,
  };
}

export type Network = ReturnType<typeof useNetwork>;
export { top as topFocus };
