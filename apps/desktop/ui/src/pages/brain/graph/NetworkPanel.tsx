import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { formatGermanTime } from "../../../texts/formatTime";
import { graphApi, moduleOfTable, noteOrNull, unlinkEnds } from "./graphApi";
import type { BrainNode, HubSummary } from "./graphTypes";
import type { Network } from "./useNetwork";

const shownHypotheses = 5;

// Beside the network: the selected entry, or a new entry for the focused hub; and the open
// hypotheses. Every text from the account is shown as plain text.
export function NetworkPanel({ network, hubs }: { network: Network; hubs: HubSummary[] }) {
  const { t } = useTranslation("brain");
  const hub = hubs.find((entry) => entry.id === network.focus.hub) ?? null;
  return (
    <aside className="mv-network__panel">
      {network.selected ? (
        <NodePanel key={network.selected.id} node={network.selected} network={network} hubs={hubs} />
      ) : (
        <section className="mv-network__card">
          <p className="mv-network__note">{t("network.hint")}</p>
          {hub && <NewEntry hub={hub} network={network} />}
        </section>
      )}
      <section className="mv-network__card" aria-label={t("network.hypotheses", { count: network.hypotheses.length })}>
        <h3 className="mv-network__heading">{t("network.hypotheses", { count: network.hypotheses.length })}</h3>
        <ul className="mv-network__list">
          {network.hypotheses.slice(0, shownHypotheses).map((entry) => (
            <li key={entry.id} className="mv-network__hypothesis">
              <p className="mv-network__strong">{entry.description}</p>
              {entry.hypothesis !== null && <p className="mv-network__note">{entry.hypothesis}</p>}
              <div className="mv-network__actions">
                <Button disabled={network.busy} onClick={() => void network.act(() => graphApi.review(entry.id, "confirmed"))}>
                  {t("network.confirm")}
                </Button>
                <Button variant="ghost" disabled={network.busy} onClick={() => void network.act(() => graphApi.review(entry.id, "rejected"))}>
                  {t("network.reject")}
                </Button>
              </div>
            </li>
          ))}
        </ul>
      </section>
    </aside>
  );
}

function NewEntry({ hub, network }: { hub: HubSummary; network: Network }) {
  const { t } = useTranslation("brain");
  const [text, setText] = useState("");
  return (
    <form
      className="mv-network__form"
      aria-label={t("network.newEntry", { hub: hub.label })}
      onSubmit={(event) => {
        event.preventDefault();
        void network.act(() => graphApi.create(hub.id, text.trim(), null), () => setText(""));
      }}
    >
      <h3 className="mv-network__heading">{t("network.newEntry", { hub: hub.label })}</h3>
      {hub.referenced ? (
        <p className="mv-network__note">{t("network.referenced", { hub: hub.label })}</p>
      ) : (
        <>
          <label className="mv-network__field">
            <span>{t("network.newLabel")}</span>
            <input className="mv-input" value={text} onChange={(event) => setText(event.target.value)} />
          </label>
          <Button type="submit" variant="primary" disabled={network.busy || text.trim() === ""}>
            {t("network.save")}
          </Button>
        </>
      )}
    </form>
  );
}

function NodePanel({ node, network, hubs }: { node: BrainNode; network: Network; hubs: HubSummary[] }) {
  const { t } = useTranslation("brain");
  const navigate = useNavigate();
  const [label, setLabel] = useState(node.label);
  const [note, setNote] = useState(node.summary ?? "");
  const hubLabel = hubs.find((entry) => entry.id === node.hub)?.label ?? node.hub;
  const trimmed = label.trim();
  const facts: [string, string | null][] = [
    [t("network.type"), node.nodeType],
    [t("network.hub"), hubLabel],
    [t("network.status"), t(`network.statuses.${node.status}`, { defaultValue: node.status })],
    [t("network.origin"), t(`network.confidence.${node.confidenceClass}`, { defaultValue: node.confidenceClass })],
    [t("network.source"), node.refTable],
    [t("network.created"), node.createdAt && formatGermanTime(node.createdAt)],
    [t("network.updated"), node.updatedAt && formatGermanTime(node.updatedAt)],
  ];
  const module = node.refTable !== null ? moduleOfTable[node.refTable] : undefined;

  return (
    <section className="mv-network__card" aria-label={node.label}>
      <div className="mv-network__head">
        <h3 className="mv-network__title">{node.label}</h3>
        <button type="button" className="mv-network__close" aria-label={t("network.closeLabel")} onClick={() => network.select(null)}>
          {t("network.close")}
        </button>
      </div>
      <dl className="mv-network__facts">
        {facts
          .filter(([, value]) => value)
          .map(([name, value]) => (
            <div key={name}>
              <dt>{name}</dt>
              <dd>{value}</dd>
            </div>
          ))}
      </dl>
      {node.summary && <p className="mv-network__note">{node.summary}</p>}
      <h4 className="mv-network__heading">{t("network.relationships")}</h4>
      <ul className="mv-network__list">
        {network.relationships.map((relationship) => (
          <li key={relationship.edgeId} className="mv-network__relation">
            <button type="button" className="mv-network__item" onClick={() => void network.selectById(relationship.otherNodeId, relationship.otherLabel)}>
              {relationship.direction === "out" ? "→" : "←"} {relationship.relationType} {relationship.otherLabel}
            </button>
            <Button
              variant="ghost"
              disabled={network.busy}
              onClick={() => void network.act(() => graphApi.unlink(...unlinkEnds(node.id, relationship), relationship.relationType))}
            >
              {t("network.unlink")}
            </Button>
          </li>
        ))}
      </ul>
      {node.editable ? (
        <div className="mv-network__form">
          <label className="mv-network__field">
            <span>{t("network.label")}</span>
            <input className="mv-input" value={label} onChange={(event) => setLabel(event.target.value)} />
          </label>
          <label className="mv-network__field">
            <span>{t("network.note")}</span>
            <textarea className="mv-input" rows={2} value={note} onChange={(event) => setNote(event.target.value)} />
          </label>
          <div className="mv-network__actions">
            <Button variant="primary" disabled={network.busy || trimmed === ""} onClick={() => void network.act(() => graphApi.update(node.id, trimmed, noteOrNull(note)))}>
              {t("network.save")}
            </Button>
            <Button
              disabled={network.busy || trimmed === "" || trimmed === node.label}
              onClick={() => void network.act(() => graphApi.supersede(node.id, trimmed, noteOrNull(note)), () => network.select(null))}
            >
              {t("network.correct")}
            </Button>
            <Button variant="danger" disabled={network.busy} onClick={() => void network.act(() => graphApi.remove(node.id), () => network.select(null))}>
              {t("network.delete")}
            </Button>
          </div>
          <Badge tone={node.confidenceClass === "hypothesis" ? "warning" : "accent"}>
            {t(`network.confidence.${node.confidenceClass}`, { defaultValue: node.confidenceClass })}
          </Badge>
        </div>
      ) : (
        <>
          <p className="mv-network__note">{t("network.otherArea")}</p>
          {module && <Button onClick={() => void navigate(module)}>{t("network.openIn", { hub: hubLabel })}</Button>}
        </>
      )}
    </section>
  );
}
