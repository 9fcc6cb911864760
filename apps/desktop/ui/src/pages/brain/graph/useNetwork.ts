import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../../../client/errors";
import { usePagedQuery, type ListWindow } from "../../../components/paging/usePagedQuery";
import { useDomainQuery, type DomainQuery } from "../../../refresh/useDomainQuery";
import { useLatestRequest } from "../../../refresh/useLatestRequest";
import { graphApi } from "./graphApi";
import type { BrainHypothesis, BrainNode, ClusterSummary, HubSummary, NodeRelationship } from "./graphTypes";
import type { Focus } from "./networkLayout";

export type Hubs = { state: "loading" } | { state: "signedOut" } | { state: "failed"; error: string } | { state: "ready"; hubs: HubSummary[] };

const searchDelayMs = 220;
const noNodes: BrainNode[] = [];
const noHypotheses: BrainHypothesis[] = [];
const top: Focus = { level: "hubs", hub: null, cluster: null };

// The hubs as the explorer shows them; a failed read shows its failure, not the hubs before.
function hubsShown(query: DomainQuery<[HubSummary[] | null, BrainHypothesis[] | null]>): Hubs {
  if (query.loading) return { state: "loading" };
  if (query.error !== null) return { state: "failed", error: query.error };
  const list = query.data?.[0] ?? null;
  return list === null ? { state: "signedOut" } : { state: "ready", hubs: list };
}

// The explorer's state: what is loaded for the focus and the selection, the search, and the
// writes, after each of which everything shown is loaded again. Answers for an older focus,
// selection or search are dropped.
export function useNetwork() {
  const [focus, setFocus] = useState<Focus>(top);
  const [clusters, setClusters] = useState<ClusterSummary[]>([]);
  const [selected, setSelected] = useState<BrainNode | null>(null);
  const [relationships, setRelationships] = useState<NodeRelationship[]>([]);
  const [query, setQuery] = useState("");
  const [hits, setHits] = useState<BrainNode[] | null>(null);
  const [busy, setBusy] = useState(false);
  const [alert, setAlert] = useState<string | null>(null);
  const [revision, setRevision] = useState(0);
  const clusterRequest = useLatestRequest();
  const relationRequest = useLatestRequest();
  const searchRequest = useLatestRequest();

  // Again after every write (`revision`) and when the account changes.
  const readTop = useCallback(
    () => Promise.all([graphApi.hubs(), graphApi.hypotheses()]),
    // `revision` is the writes': a new read reads again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [revision],
  );
  const topRead = useDomainQuery("account", readTop);
  const hubs = hubsShown(topRead);
  const hypotheses = topRead.data?.[1] ?? noHypotheses;

  useEffect(() => {
    if (focus.hub === null) {
      clusterRequest.drop();
      return setClusters([]);
    }
    const hub = focus.hub;
    void clusterRequest.start(
      graphApi.clusters(hub),
      (list) => {
        setClusters(list ?? []);
        // A hub without clusters opens straight onto its nodes.
        if ((list ?? []).length === 0) setFocus((now) => (now.level === "clusters" && now.hub === hub ? { ...now, level: "nodes" } : now));
      },
      (failure) => setAlert(errorMessage(failure)),
    );
  }, [clusterRequest, focus.hub, revision]);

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
    relationRequest.drop();
    setRelationships([]);
    if (selectedId === null) return;
    void relationRequest.start(
      graphApi.relationships(selectedId),
      (list) => setRelationships(list ?? []),
      () => setRelationships([]),
    );
  }, [relationRequest, selectedId, revision]);

  useEffect(() => {
    const text = query.trim();
    searchRequest.drop();
    if (text.length < 2) return setHits(null);
    const timer = setTimeout(() => {
      void searchRequest.start(
        graphApi.search(text),
        (found) => setHits(found ?? []),
        () => setHits([]),
      );
    }, searchDelayMs);
    return () => clearTimeout(timer);
  }, [searchRequest, query]);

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
