import { useCallback } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Badge } from "../../../components/Badge";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { activeLanguage, formatLocale } from "../../../texts/language";
import { graphApi } from "../graph/graphApi";
import type { BrainConstellation, BrainNode, HubSummary } from "../graph/graphTypes";
import { hubPointPrefix, modulePath, relationText } from "./brainModel";
import { hubColour } from "./hubColours";

// What the brain knows about the selected point: a hub's count, or an entry with its origin,
// its date and, for entries of the graph itself, what it is connected to.
export function PointDetails({
  graph,
  selected,
  onSelect,
}: {
  graph: BrainConstellation;
  selected: string | null;
  onSelect: (id: string | null) => void;
}) {
  const { t } = useTranslation("brain");
  const hub = selected?.startsWith(hubPointPrefix) ? graph.hubs.find((entry) => hubPointPrefix + entry.id === selected) : undefined;
  const node = selected !== null && hub === undefined ? graph.nodes.find((entry) => entry.id === selected) : undefined;

  return (
    <section className="mv-gehirn__panel" aria-label={t("gehirn.detail.label")}>
      {hub !== undefined ? (
        <HubDetail hub={hub} drawn={graph.nodes.filter((entry) => entry.hub === hub.id).length} />
      ) : node !== undefined ? (
        <NodeDetail key={node.id} node={node} hubs={graph.hubs} drawn={new Set(graph.nodes.map((entry) => entry.id))} onSelect={onSelect} />
      ) : (
        <p className="mv-gehirn__muted">{t("gehirn.detail.nothing")}</p>
      )}
      {(hub !== undefined || node !== undefined) && (
        <button type="button" className="mv-button mv-button--ghost mv-gehirn__clear" onClick={() => onSelect(null)}>
          {t("gehirn.detail.close")}
        </button>
      )}
    </section>
  );
}

function HubDetail({ hub, drawn }: { hub: HubSummary; drawn: number }) {
  const { t } = useTranslation("brain");
  return (
    <>
      <p className="mv-gehirn__kicker">{t("gehirn.detail.area")}</p>
      <h2 className="mv-gehirn__title" style={{ color: hubColour(hub.id).primary }}>
        {hub.label}
      </h2>
      <p>
        {t("gehirn.detail.entries", { count: hub.count.toLocaleString(formatLocale(activeLanguage())) })}
        {hub.count > drawn && t("gehirn.detail.newest")}
      </p>
    </>
  );
}

function NodeDetail({
  node,
  hubs,
  drawn,
  onSelect,
}: {
  node: BrainNode;
  hubs: HubSummary[];
  drawn: ReadonlySet<string>;
  onSelect: (id: string) => void;
}) {
  const { t } = useTranslation("brain");
  const navigate = useNavigate();
  const readRelationships = useCallback(async () => (await graphApi.relationships(node.id)) ?? [], [node.id]);
  // A failed read shows no relationships, and is not tried again.
  const related = useDomainQuery([], node.editable ? readRelationships : null, { retry: false });
  const relationships = related.error === null ? (related.data ?? []) : [];
  const hubLabel = hubs.find((hub) => hub.id === node.hub)?.label ?? node.hub;
  const module = node.editable ? null : modulePath(node.refTable);
  const created = node.createdAt !== null ? new Date(node.createdAt) : null;

  return (
    <>
      <p className="mv-gehirn__kicker" style={{ color: hubColour(node.hub).primary }}>
        {hubLabel}
      </p>
      <h2 className="mv-gehirn__title">{node.label}</h2>
      {node.summary !== null && <p className="mv-gehirn__summary">{node.summary}</p>}
      <p className="mv-gehirn__meta">
        <Badge tone={node.confidenceClass === "hypothesis" ? "warning" : "accent"}>
          {t(`gehirn.confidence.${node.confidenceClass}`, { defaultValue: node.confidenceClass })}
        </Badge>
        {created !== null && !Number.isNaN(created.getTime()) && (
          <span>{t("gehirn.detail.created", { date: created.toLocaleDateString(formatLocale(activeLanguage())) })}</span>
        )}
      </p>
      {relationships.length > 0 && (
        <>
          <h3 className="mv-gehirn__subtitle">{t("gehirn.detail.relationships")}</h3>
          <ul className="mv-gehirn__relations">
            {relationships.map((relation) => {
              const text = `${relation.direction === "out" ? "→" : "←"} ${relationText(relation.relationType)} · ${relation.otherLabel}`;
              return (
                <li key={relation.edgeId}>
                  {drawn.has(relation.otherNodeId) ? (
                    <button type="button" className="mv-gehirn__relation" onClick={() => onSelect(relation.otherNodeId)}>
                      {text}
                    </button>
                  ) : (
                    <span>{text}</span>
                  )}
                </li>
              );
            })}
          </ul>
        </>
      )}
      {module !== null && (
        <button type="button" className="mv-button mv-button--secondary" onClick={() => navigate(module)}>
          {t("gehirn.detail.openModule")}
        </button>
      )}
    </>
  );
}
