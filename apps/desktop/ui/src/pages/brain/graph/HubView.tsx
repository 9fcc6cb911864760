import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { classNames } from "../../../components/classNames";
import { useRequestGuard } from "../../../refresh/useRequestGuard";
import { graphApi } from "./graphApi";
import type { BrainNode, ClusterSummary, HubSummary } from "./graphTypes";
import { NodeList } from "./NodeList";
import { StoreKnowledge } from "./StoreKnowledge";

// One hub: its clusters to narrow by, its nodes, and for a hub of the graph's own (no business
// table behind it, not the relationships) the creation of a node in it.
export function HubView({ hub, onOpen, onChanged }: { hub: HubSummary; onOpen: (node: BrainNode) => void; onChanged: () => void }) {
  const { t } = useTranslation("brain");
  const [clusters, setClusters] = useState<ClusterSummary[]>([]);
  const [cluster, setCluster] = useState<string | null>(null);
  const [nodes, setNodes] = useState<BrainNode[] | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const clusterGuard = useRequestGuard();
  const nodeGuard = useRequestGuard();

  useEffect(() => {
    const current = clusterGuard();
    graphApi.clusters(hub.id).then(
      (list) => current() && setClusters(list ?? []),
      (error) => current() && setFailure(errorMessage(error)),
    );
  }, [hub.id, clusterGuard]);

  const loadNodes = useCallback(async () => {
    const current = nodeGuard();
    try {
      const list = await graphApi.nodes(hub.id, cluster);
      if (current()) {
        setNodes(list ?? []);
        setFailure(null);
      }
    } catch (error) {
      if (current()) setFailure(errorMessage(error));
    }
  }, [hub.id, cluster, nodeGuard]);

  useEffect(() => {
    void loadNodes();
  }, [loadNodes]);

  const ownNodes = !hub.referenced && hub.id !== "relationships";
  return (
    <section className="mv-graph__hub-view" aria-label={hub.label}>
      <h2 className="mv-graph__section-title">{hub.label}</h2>
      {clusters.length > 0 && (
        <div className="mv-graph__clusters" role="group" aria-label={t("graph.clusters")}>
          <button
            type="button"
            className={classNames("mv-graph__chip", cluster === null && "mv-graph__chip--current")}
            aria-pressed={cluster === null}
            onClick={() => setCluster(null)}
          >
            {t("graph.allClusters")}
          </button>
          {clusters.map((entry) => (
            <button
              key={entry.id}
              type="button"
              className={classNames("mv-graph__chip", cluster === entry.id && "mv-graph__chip--current")}
              aria-pressed={cluster === entry.id}
              onClick={() => setCluster(entry.id)}
            >
              {entry.label} ({entry.count})
            </button>
          ))}
        </div>
      )}
      {failure !== null && (
        <p className="mv-graph__note mv-graph__note--failed" role="alert">
          {failure}
        </p>
      )}
      {hub.id === "relationships" ? (
        <p className="mv-graph__note">{t("graph.relationshipsHub")}</p>
      ) : nodes === null ? (
        <p className="mv-graph__note">{t("graph.loading")}</p>
      ) : (
        <NodeList nodes={nodes} empty={t("graph.emptyHub")} onOpen={onOpen} />
      )}
      {ownNodes && <StoreKnowledge fixedHub={hub.id} onStored={onChanged} />}
    </section>
  );
}
