import { useCallback, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "../../../components/Button";
import { ListPager } from "../../../components/paging/ListPager";
import { NetworkCanvas } from "./NetworkCanvas";
import { NetworkList } from "./NetworkList";
import { NetworkPanel } from "./NetworkPanel";
import type { Placed } from "./networkLayout";
import { topFocus, useNetwork } from "./useNetwork";
import "./graph.css";

// The network explorer: the knowledge graph walked from its centre down through the branches,
// hubs and clusters to single entries, as a canvas or a list, with a search over the whole
// graph and a side panel that shows, edits and links what is selected.
export function GraphTab() {
  const { t, i18n } = useTranslation("brain");
  const network = useNetwork();
  const { hubs, focus, focusOn, clusters, shownNodes, select, selected, query } = network;
  const [asList, setAsList] = useState(false);
  const [fps, setFps] = useState(0);

  const ready = hubs.state === "ready" ? hubs.hubs : null;
  const text = query.trim().toLocaleLowerCase();
  const input = useMemo(
    () => ({
      hubs: ready ?? [],
      clusters: focus.level === "hubs" ? [] : clusters,
      nodes: network.searching || focus.level === "nodes" ? shownNodes : [],
      focus,
      matches: network.searching ? (label: string) => label.toLocaleLowerCase().includes(text) : null,
    }),
    [ready, clusters, shownNodes, focus, network.searching, text],
  );

  const pick = useCallback(
    (element: Placed) => {
      if (element.kind === "centre") focusOn(topFocus);
      else if (element.kind === "hub") focusOn({ level: "clusters", hub: element.id.slice("hub:".length), cluster: null });
      else if (element.kind === "cluster") focusOn({ ...focus, level: "nodes", cluster: element.id.slice("cluster:".length) });
      else if (element.node) select(element.node);
    },
    [focus, focusOn, select],
  );

  if (hubs.state === "loading") return <p className="mv-network__note">{t("network.loading")}</p>;
  if (hubs.state === "signedOut") return <p className="mv-network__note">{t("network.signedOut")}</p>;
  if (hubs.state === "failed")
    return (
      <p className="mv-alert mv-alert--error" role="alert">
        {hubs.error}
      </p>
    );

  const focusedHub = hubs.hubs.find((hub) => hub.id === focus.hub) ?? null;
  const focusedCluster = clusters.find((cluster) => cluster.id === focus.cluster) ?? null;
  const total = hubs.hubs.reduce((sum, hub) => sum + hub.count, 0);
  const locale = i18n.language.startsWith("en") ? "en-US" : "de-DE";

  return (
    <div className="mv-network">
      <div className="mv-network__main">
        <div className="mv-network__bar">
          <nav className="mv-network__crumbs" aria-label={t("network.breadcrumb")}>
            <button type="button" className="mv-network__crumb" onClick={() => focusOn(topFocus)}>
              {t("network.centre")}
            </button>
            {focusedHub && (
              <>
                <span aria-hidden="true">›</span>
                <button type="button" className="mv-network__crumb" onClick={() => focusOn({ level: "clusters", hub: focusedHub.id, cluster: null })}>
                  {focusedHub.label}
                </button>
              </>
            )}
            {focusedCluster && focus.level === "nodes" && (
              <>
                <span aria-hidden="true">›</span>
                <span className="mv-network__crumb mv-network__crumb--here">{focusedCluster.label}</span>
              </>
            )}
          </nav>
          <input
            className="mv-input mv-network__search"
            type="search"
            value={query}
            aria-label={t("network.searchLabel")}
            placeholder={t("network.searchPlaceholder")}
            onChange={(event) => network.setQuery(event.target.value)}
          />
          <Button variant="ghost" onClick={() => setAsList(!asList)}>
            {asList ? t("network.asCanvas") : t("network.asList")}
          </Button>
        </div>
        {network.alert !== null && (
          <p className="mv-alert mv-alert--error" role="alert">
            {network.alert}
          </p>
        )}
        {asList ? (
          <NetworkList network={network} hubs={hubs.hubs} />
        ) : (
          <NetworkCanvas input={input} selectedId={selected?.id ?? null} onPick={pick} onFps={setFps} />
        )}
        {focus.level === "nodes" && !network.searching && <ListPager list={network.nodeList} />}
        <p className="mv-network__footer">
          {t("network.footer", { total: total.toLocaleString(locale), count: hubs.hubs.length })}
          {focus.level === "nodes" && t("network.visible", { count: shownNodes.length })}
          {t("network.fps", { fps: asList ? 0 : fps })}
        </p>
      </div>
      <NetworkPanel network={network} hubs={hubs.hubs} />
    </div>
  );
}
