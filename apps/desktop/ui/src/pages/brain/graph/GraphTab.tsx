import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { classNames } from "../../../components/classNames";
import { useRequestGuard } from "../../../refresh/useRequestGuard";
import { graphApi } from "./graphApi";
import type { BrainNode, HubSummary } from "./graphTypes";
import { ConstellationView } from "./ConstellationView";
import { HubView } from "./HubView";
import { HypothesisList } from "./HypothesisList";
import { NodeDetail } from "./NodeDetail";
import { NodeList } from "./NodeList";
import { StoreKnowledge } from "./StoreKnowledge";
import "./graph.css";

const branches = ["user", "business", "system"] as const;

type Hubs = { state: "loading" } | { state: "signedOut" } | { state: "failed"; error: string } | { state: "ready"; hubs: HubSummary[] };

// The knowledge graph of the cloud account: its hubs by branch with their counts, a search over
// its nodes, one hub's clusters and nodes, one node's details, and the hypotheses that wait for
// a decision. Every write reloads what it may have changed.
export function GraphTab() {
  const { t } = useTranslation("brain");
  const [hubs, setHubs] = useState<Hubs>({ state: "loading" });
  const [hub, setHub] = useState<HubSummary | null>(null);
  const main = useRef<HTMLDivElement>(null);
  const [node, setNode] = useState<BrainNode | null>(null);
  const [query, setQuery] = useState("");
  const [hits, setHits] = useState<BrainNode[] | null>(null);
  const [searchFailure, setSearchFailure] = useState<string | null>(null);
  const [revision, setRevision] = useState(0);
  const [whole, setWhole] = useState(false);
  const hubGuard = useRequestGuard();
  const searchGuard = useRequestGuard();

  const loadHubs = useCallback(async () => {
    const current = hubGuard();
    try {
      const list = await graphApi.hubs();
      if (!current()) return;
      setHubs(list === null ? { state: "signedOut" } : { state: "ready", hubs: list });
    } catch (failure) {
      if (current()) setHubs({ state: "failed", error: errorMessage(failure) });
    }
  }, [hubGuard]);

  useEffect(() => {
    void loadHubs();
  }, [loadHubs, revision]);

  const changed = useCallback(() => setRevision((value) => value + 1), []);
  const closeNode = useCallback(() => {
    setNode(null);
    changed();
  }, [changed]);

  const search = async () => {
    const current = searchGuard();
    setSearchFailure(null);
    try {
      const found = await graphApi.search(query);
      if (current()) setHits(found ?? []);
    } catch (failure) {
      if (current()) setSearchFailure(errorMessage(failure));
    }
  };

  if (hubs.state === "loading") return <p className="mv-graph__note">{t("graph.loading")}</p>;
  if (hubs.state === "signedOut") return <p className="mv-graph__note">{t("graph.signedOut")}</p>;
  if (hubs.state === "failed")
    return (
      <p className="mv-graph__note mv-graph__note--failed" role="alert">
        {t("graph.failed", { error: hubs.error })}
      </p>
    );

  return (
    <div className="mv-graph">
      <aside className="mv-graph__hubs" aria-label={t("graph.hubs")}>
        {branches.map((branch) => (
          <section key={branch} className="mv-graph__branch">
            <h2 className="mv-graph__branch-title">{t(`graph.branches.${branch}`)}</h2>
            <ul className="mv-graph__hub-list">
              {hubs.hubs
                .filter((entry) => entry.branch === branch)
                .map((entry) => (
                  <li key={entry.id}>
                    <button
                      type="button"
                      className={classNames("mv-graph__hub", hub?.id === entry.id && "mv-graph__hub--current")}
                      aria-pressed={hub?.id === entry.id}
                      onClick={() => {
                        setHub(entry);
                        setNode(null);
                        // The list is taller than a window: bring the hub's view up to where it opens.
                        main.current?.scrollIntoView?.({ block: "start" });
                      }}
                    >
                      <span>{entry.label}</span>
                      <span className="mv-graph__count">{entry.count}</span>
                    </button>
                  </li>
                ))}
            </ul>
          </section>
        ))}
      </aside>
      <div className="mv-graph__main" ref={main}>
        <form
          className="mv-graph__search"
          role="search"
          onSubmit={(event) => {
            event.preventDefault();
            void search();
          }}
        >
          <input
            className="mv-input"
            type="search"
            value={query}
            aria-label={t("graph.search.label")}
            placeholder={t("graph.search.placeholder")}
            onChange={(event) => setQuery(event.target.value)}
          />
          <button type="submit" className="mv-button mv-button--secondary">
            {t("graph.search.submit")}
          </button>
          <button type="button" className="mv-button mv-button--ghost" aria-pressed={whole} onClick={() => setWhole(!whole)}>
            {t("graph.constellation.open")}
          </button>
        </form>
        {searchFailure !== null && (
          <p className="mv-graph__note mv-graph__note--failed" role="alert">
            {searchFailure}
          </p>
        )}
        {hits !== null && (
          <section aria-label={t("graph.search.results")}>
            <h2 className="mv-graph__section-title">{t("graph.search.results")}</h2>
            <NodeList nodes={hits} empty={t("graph.search.none")} onOpen={setNode} />
          </section>
        )}
        {whole ? (
          <ConstellationView onClose={() => setWhole(false)} />
        ) : node !== null ? (
          <NodeDetail key={node.id} node={node} onClose={() => setNode(null)} onChanged={changed} onDeleted={closeNode} />
        ) : hub !== null ? (
          <HubView key={`${hub.id}-${revision}`} hub={hub} onOpen={setNode} onChanged={changed} />
        ) : (
          <StoreKnowledge onStored={changed} />
        )}
        <HypothesisList revision={revision} onChanged={changed} />
      </div>
    </div>
  );
}
