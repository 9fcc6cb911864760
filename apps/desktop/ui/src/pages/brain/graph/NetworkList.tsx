import { useTranslation } from "react-i18next";
import { classNames } from "../../../components/classNames";
import type { BrainNode, HubSummary } from "./graphTypes";
import { branchOrder } from "./networkLayout";
import { topFocus, type Network } from "./useNetwork";

// The network as nested lists: branches with their hubs, an open hub's clusters, an open
// cluster's entries. Opening what is open closes it again.
export function NetworkList({ network, hubs }: { network: Network; hubs: HubSummary[] }) {
  const { t } = useTranslation("brain");
  const { focus, focusOn, clusters, shownNodes } = network;
  const nodeButtons = (nodes: BrainNode[]) => (
    <ul className="mv-network__list">
      {nodes.map((node) => (
        <li key={node.id}>
          <button
            type="button"
            className={classNames("mv-network__item", network.selected?.id === node.id && "mv-network__item--open")}
            onClick={() => network.select(node)}
          >
            {node.label}
          </button>
        </li>
      ))}
    </ul>
  );

  return (
    <div className="mv-network__lists">
      {network.searching && (
        <section aria-label={t("network.results")}>
          <h3 className="mv-network__heading">{t("network.results")}</h3>
          {shownNodes.length === 0 ? <p className="mv-network__note">{t("network.noResults")}</p> : nodeButtons(shownNodes)}
        </section>
      )}
      {branchOrder.map((branch) => {
        const own = hubs.filter((hub) => hub.branch === branch);
        if (own.length === 0) return null;
        return (
          <section key={branch}>
            <h3 className="mv-network__heading">{t(`network.branches.${branch}`)}</h3>
            <ul className="mv-network__list">
              {own.map((hub) => {
                const open = focus.hub === hub.id && focus.level !== "hubs";
                return (
                  <li key={hub.id}>
                    <OpenButton
                      entry={hub}
                      open={open}
                      onClick={() => focusOn(open ? topFocus : { level: "clusters", hub: hub.id, cluster: null })}
                    />
                    {open && clusters.length === 0 && (
                      <>
                        <button type="button" className="mv-network__item mv-network__item--quiet" onClick={() => focusOn({ level: "nodes", hub: hub.id, cluster: null })}>
                          {t("network.noClusters")}
                        </button>
                        {focus.level === "nodes" && !network.searching && nodeButtons(shownNodes)}
                      </>
                    )}
                    {open && clusters.length > 0 && (
                      <ul className="mv-network__list mv-network__list--inner">
                        {clusters.map((cluster) => {
                          const shown = focus.level === "nodes" && focus.cluster === cluster.id;
                          return (
                            <li key={cluster.id}>
                              <OpenButton
                                entry={cluster}
                                open={shown}
                                onClick={() => focusOn({ level: shown ? "clusters" : "nodes", hub: hub.id, cluster: shown ? null : cluster.id })}
                              />
                              {shown && !network.searching && nodeButtons(shownNodes)}
                            </li>
                          );
                        })}
                      </ul>
                    )}
                  </li>
                );
              })}
            </ul>
          </section>
        );
      })}
    </div>
  );
}

// A hub or cluster that opens and closes in place.
function OpenButton({ entry, open, onClick }: { entry: { label: string; count: number }; open: boolean; onClick: () => void }) {
  return (
    <button type="button" className={classNames("mv-network__item", open && "mv-network__item--open")} aria-expanded={open} onClick={onClick}>
      <span>{entry.label}</span>
      <span className="mv-network__count">{entry.count}</span>
    </button>
  );
}
