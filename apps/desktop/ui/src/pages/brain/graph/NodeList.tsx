import { useTranslation } from "react-i18next";
import type { BrainNode } from "./graphTypes";

// Nodes as a list of buttons that open them; read-only entries are marked as such.
export function NodeList({ nodes, empty, onOpen }: { nodes: BrainNode[]; empty: string; onOpen: (node: BrainNode) => void }) {
  const { t } = useTranslation("brain");
  if (nodes.length === 0) return <p className="mv-graph__note">{empty}</p>;
  return (
    <ul className="mv-graph__nodes">
      {nodes.map((node, index) => (
        <li key={`${node.id}-${index}`}>
          <button type="button" className="mv-graph__node" onClick={() => onOpen(node)}>
            <span className="mv-graph__node-label">{node.label}</span>
            <span className="mv-graph__node-meta">
              {node.nodeType}
              {" · "}
              {t(`graph.confidence.${node.confidenceClass}`, { defaultValue: node.confidenceClass })}
              {!node.editable && ` · ${t("graph.node.readOnly")}`}
            </span>
          </button>
        </li>
      ))}
    </ul>
  );
}
