import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { useRequestGuard } from "../../../refresh/useRequestGuard";
import { graphApi, noteOrNull } from "./graphApi";
import type { BrainNode, NodeRelationship } from "./graphTypes";

type Notice = { text: string; failed: boolean } | null;

// One node. A node of the graph can be saved, corrected with its history kept, deleted, linked
// to another node by its id and unlinked; an entry mirrored from a business table is edited in
// its own area.
export function NodeDetail({
  node,
  onClose,
  onChanged,
  onDeleted,
}: {
  node: BrainNode;
  onClose: () => void;
  onChanged: () => void;
  onDeleted: () => void;
}) {
  const { t } = useTranslation("brain");
  const [label, setLabel] = useState(node.label);
  const [note, setNote] = useState(node.summary ?? "");
  const [relationships, setRelationships] = useState<NodeRelationship[] | null>(null);
  const [types, setTypes] = useState<string[]>([]);
  const [target, setTarget] = useState("");
  const [relation, setRelation] = useState("RELATED_TO");
  const [notice, setNotice] = useState<Notice>(null);
  const [busy, setBusy] = useState(false);
  const guard = useRequestGuard();

  const loadRelationships = useCallback(async () => {
    const current = guard();
    try {
      const list = await graphApi.relationships(node.id);
      if (current()) setRelationships(list ?? []);
    } catch (failure) {
      if (current()) setNotice({ text: errorMessage(failure), failed: true });
    }
  }, [guard, node.id]);

  useEffect(() => {
    if (!node.editable) return;
    void loadRelationships();
    graphApi.relationTypes().then(setTypes, () => setTypes([]));
  }, [node.editable, loadRelationships]);

  const run = async (write: () => Promise<boolean>, done: string, after: () => void) => {
    setBusy(true);
    setNotice(null);
    try {
      const accepted = await write();
      setNotice(accepted ? { text: done, failed: false } : { text: t("graph.signedOut"), failed: true });
      if (accepted) after();
    } catch (failure) {
      setNotice({ text: errorMessage(failure), failed: true });
    } finally {
      setBusy(false);
    }
  };

  const trimmed = label.trim();
  const reloadAll = () => {
    onChanged();
    void loadRelationships();
  };

  return (
    <section className="mv-graph__detail" aria-label={t("graph.node.title")}>
      <div className="mv-graph__detail-head">
        <h2 className="mv-graph__section-title">{node.label}</h2>
        <button type="button" className="mv-button mv-button--ghost" onClick={onClose}>
          {t("graph.node.close")}
        </button>
      </div>
      <p className="mv-graph__node-meta">
        {node.nodeType} · {t(`graph.confidence.${node.confidenceClass}`, { defaultValue: node.confidenceClass })}
      </p>
      {!node.editable ? (
        <p className="mv-graph__note">{t("graph.node.otherArea", { table: node.refTable ?? node.hub })}</p>
      ) : (
        <>
          <label className="mv-graph__field">
            <span>{t("graph.store.label")}</span>
            <input className="mv-input" value={label} onChange={(event) => setLabel(event.target.value)} />
          </label>
          <label className="mv-graph__field">
            <span>{t("graph.store.note")}</span>
            <textarea className="mv-input" rows={2} value={note} onChange={(event) => setNote(event.target.value)} />
          </label>
          <div className="mv-graph__actions">
            <button
              type="button"
              className="mv-button mv-button--primary"
              disabled={busy || trimmed === ""}
              onClick={() => void run(() => graphApi.update(node.id, trimmed, noteOrNull(note)), t("graph.node.saved"), onChanged)}
            >
              {t("graph.node.save")}
            </button>
            {trimmed !== "" && trimmed !== node.label && (
              <button
                type="button"
                className="mv-button mv-button--secondary"
                disabled={busy}
                onClick={() =>
                  void run(() => graphApi.supersede(node.id, trimmed, noteOrNull(note)), t("graph.node.corrected"), onDeleted)
                }
              >
                {t("graph.node.correct")}
              </button>
            )}
            <button
              type="button"
              className="mv-button mv-button--danger"
              disabled={busy}
              onClick={() => void run(() => graphApi.remove(node.id), t("graph.node.deleted"), onDeleted)}
            >
              {t("graph.node.delete")}
            </button>
          </div>
          <h3 className="mv-graph__section-title">{t("graph.node.relationships")}</h3>
          {relationships === null ? (
            <p className="mv-graph__note">{t("graph.loading")}</p>
          ) : relationships.length === 0 ? (
            <p className="mv-graph__note">{t("graph.node.noRelationships")}</p>
          ) : (
            <ul className="mv-graph__relations">
              {relationships.map((entry) => (
                <li key={entry.edgeId} className="mv-graph__relation">
                  <span>
                    {entry.direction === "out" ? "→" : "←"} {entry.relationType} {entry.otherLabel}
                  </span>
                  <button
                    type="button"
                    className="mv-button mv-button--ghost"
                    disabled={busy}
                    onClick={() => {
                      const [from, to] = entry.direction === "out" ? [node.id, entry.otherNodeId] : [entry.otherNodeId, node.id];
                      void run(() => graphApi.unlink(from, to, entry.relationType), t("graph.node.unlinked"), reloadAll);
                    }}
                  >
                    {t("graph.node.unlink")}
                  </button>
                </li>
              ))}
            </ul>
          )}
          <div className="mv-graph__link">
            <label className="mv-graph__field">
              <span>{t("graph.node.relation")}</span>
              <select className="mv-input" value={relation} onChange={(event) => setRelation(event.target.value)}>
                {types.map((type) => (
                  <option key={type} value={type}>
                    {type}
                  </option>
                ))}
              </select>
            </label>
            <label className="mv-graph__field">
              <span>{t("graph.node.target")}</span>
              <input className="mv-input" value={target} onChange={(event) => setTarget(event.target.value)} />
            </label>
            <button
              type="button"
              className="mv-button mv-button--secondary"
              disabled={busy || target.trim() === "" || types.length === 0}
              onClick={() => void run(() => graphApi.link(node.id, target.trim(), relation), t("graph.node.linked"), reloadAll)}
            >
              {t("graph.node.link")}
            </button>
          </div>
        </>
      )}
      {notice !== null && (
        <p className={notice.failed ? "mv-graph__note mv-graph__note--failed" : "mv-graph__note"} role="status">
          {notice.text}
        </p>
      )}
    </section>
  );
}
