import { useCallback, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useChatStore } from "../../../client/chat/chatStore";
import { isCloudActive } from "../../../client/types";
import { useCloudSession } from "../../../client/useCloudSession";
import { Button } from "../../../components/Button";
import { classNames } from "../../../components/classNames";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { activePathModules } from "../activePath";
import { moduleColour, TimelineCanvas } from "./TimelineCanvas";
import { timelineApi } from "./timelineApi";
import { canvasOpens, moduleRoutes, organizationId, type ModuleGraph } from "./timelineLayout";
import "./timeline.css";

export const timelineRanges = ["now", "7d", "30d", "90d", "1y", "all"] as const;
type Range = (typeof timelineRanges)[number];

// How the business's modules hang together over a chosen time: the organisation in the middle,
// the modules with their counts, and the real links between their records.
export function TimelineTab() {
  const { t } = useTranslation("brain");
  const navigate = useNavigate();
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const [range, setRange] = useState<Range>("all");
  const [search, setSearch] = useState("");
  const [focused, setFocused] = useState<string | null>(null);
  const context = useChatStore((state) => state.contextByMessageId);
  const activeModules = useMemo(() => activePathModules(context), [context]);
  // For every range, cloud mode and account, each read shown from its start; a failure is
  // shown, not retried unasked.
  const readGraph = useCallback(() => timelineApi.moduleGraph(cloud, range), [cloud, range]);
  const query = useDomainQuery("account", session.loading ? null : readGraph, { retry: false });
  const reading = query.loading || query.pending;
  const graph = reading || query.error !== null ? null : query.data;

  const clickNode = useCallback(
    (id: string) => {
      if (id !== focused) return setFocused(id);
      if (canvasOpens.has(id)) void navigate(moduleRoutes[id]);
    },
    [focused, navigate],
  );

  const rangeLabel = t(`timeline.ranges.${range}`);
  return (
    <section className="mv-timeline" aria-label={t("tabs.timeline")}>
      <div className="mv-timeline__bar">
        <div className="mv-timeline__ranges" role="group" aria-label={t("timeline.range")}>
          {timelineRanges.map((id) => (
            <button
              key={id}
              type="button"
              aria-pressed={id === range}
              className={classNames("mv-brain__tab", id === range && "mv-brain__tab--current")}
              onClick={() => setRange(id)}
            >
              {t(`timeline.ranges.${id}`)}
            </button>
          ))}
        </div>
        <input
          className="mv-input mv-timeline__search"
          type="search"
          value={search}
          aria-label={t("timeline.search")}
          placeholder={t("timeline.search")}
          onChange={(event) => setSearch(event.target.value)}
        />
      </div>
      {reading && <p className="mv-timeline__note">{t("timeline.loading")}</p>}
      {!reading && graph === null && (
        <div className="mv-timeline__failed" role="alert">
          <p className="mv-timeline__note">{t("timeline.failed")}</p>
          <Button onClick={() => void query.reload()}>{t("timeline.retry")}</Button>
        </div>
      )}
      {graph !== null && (
        <Graph graph={graph} rangeLabel={rangeLabel} search={search} focused={focused} activeModules={activeModules} onClickNode={clickNode} onClear={() => setFocused(null)} />
      )}
    </section>
  );
}

function Graph({
  graph,
  rangeLabel,
  search,
  focused,
  activeModules,
  onClickNode,
  onClear,
}: {
  graph: ModuleGraph;
  rangeLabel: string;
  search: string;
  focused: string | null;
  activeModules: string[];
  onClickNode: (id: string) => void;
  onClear: () => void;
}) {
  const { t } = useTranslation("brain");
  const navigate = useNavigate();
  const modules = graph.nodes.filter((node) => node.id !== organizationId);
  // The organisation's own count of 1 is no linked record.
  const total = modules.reduce((sum, node) => sum + node.count, 0);
  if (total === 0) return <p className="mv-timeline__note">{t("timeline.empty", { range: rangeLabel })}</p>;
  return (
    <>
      <TimelineCanvas graph={graph} search={search} focused={focused} activeModules={activeModules} onClickNode={onClickNode} />
      <div className="mv-timeline__row">
        <p className="mv-timeline__note">{t("timeline.hint")}</p>
        {focused !== null && (
          <Button variant="ghost" onClick={onClear}>
            {t("timeline.clear")}
          </Button>
        )}
      </div>
      <ul className="mv-timeline__modules">
        {modules.map((node, index) => {
          const route = moduleRoutes[node.id];
          return (
            <li key={node.id}>
              <button
                type="button"
                className={classNames("mv-timeline__module", node.count === 0 && "mv-timeline__module--empty")}
                disabled={route === undefined}
                onClick={() => route && void navigate(route)}
              >
                <span className="mv-timeline__dot" style={{ background: moduleColour(index) }} aria-hidden="true" />
                <span>{node.label}</span>
                <span className="mv-timeline__count">{node.count.toLocaleString("de-DE")}</span>
              </button>
            </li>
          );
        })}
      </ul>
      <p className="mv-timeline__note">{t("timeline.total", { total: total.toLocaleString("de-DE"), count: graph.nodes.length - 1, range: rangeLabel })}</p>
    </>
  );
}
