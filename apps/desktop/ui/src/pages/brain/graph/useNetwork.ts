import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../../../client/errors";
import { usePagedQuery, type ListWindow } from "../../../components/paging/usePagedQuery";
import { useDomainReload } from "../../../refresh/useDomainReload";
import { useRequestGuard } from "../../../refresh/useRequestGuard";
import { graphApi } from "./graphApi";
import type { BrainHypothesis, BrainNode, ClusterSummary, HubSummary, NodeRelationship } from "./graphTypes";
import type { Focus } from "./networkLayout";

export type Hubs = { state: "loading" } | { state: "signedOut" } | { state: "failed"; error: string } | { state: "ready"; hubs: HubSummary[] };

const searchDelayMs = 220;
const noNodes: BrainNode[] = [];
const top: Focus = { level: "hubs", hub: null, cluster: null };

// The explorer's state: what is loaded for the focus and the selection, the search, and the
// writes, after each of which everything shown is loaded again. Answers for an older focus,
// selection or search are dropped.
export function useNetwork() {
  const [hubs, setHubs] = useState<Hubs>({ state: "loading" });
  const [hypotheses, setHypotheses] = useState<BrainHypothesis[]>([]);
  const [focus, setFocus] = useState<Focus>(top);
  const [clusters, setClusters] = useState<ClusterSummary[]>([]);
  const [selected, setSelected] = useState<BrainNode | null>(null);
  const [relationships, setRelationships] = useState<NodeRelationship[]>([]);
  const [query, setQuery] = useState("");
  const [hits, setHits] = useState<BrainNode[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [alert, setAlert] = useState<string | null>(null);
  const [revision, setRevision] = useState(0);
  const topGuard = useRequestGuard();
  const clusterGuard = useRequestGuard();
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

  // The focused hub's entries a page at a time; another hub or cluster starts at its first page.
  const nodeHub = focus.level === "nodes" ? focus.hub : null;
  const nodeCluster = focus.cluster;
  const readNodes = useCallback(
    (window: ListWindow) => graphApi.nodes(nodeHub!, nodeCluster, window),
    [nodeHub, nodeCluster],
  );
  const nodeList = usePagedQuery("account", nodeHub === null ? null : readNodes);
  const nodes = nodeHub === null ? noNodes : nodeList.rows;
  const nodeError = nodeList.query.error;
  useEffect(() => {
    if (nodeError !== null) setAlert(nodeError);
  }, [nodeError]);
  // A write reads the page shown again, where it stands.
  const readRevision = useRef(revision);
  const reloadNodes = nodeList.query.reload;
  useEffect(() => {
    if (readRevision.current === revision) return;
    readRevision.current = revision;
    void reloadNodes();
  }, [revision, reloadNodes]);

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
    nodeList,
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
