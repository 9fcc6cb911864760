import { useState } from "react";
import { useTranslation } from "react-i18next";
import type { PendingAction } from "../../client/chatTypes";
import { argumentRows, riskTiers } from "./actionArguments";
import { toolStepLabels } from "./turnStepText";

interface Props {
  action: PendingAction;
  onApprove: () => void;
  onRevise: (text: string) => void;
  onDecline: () => void;
}

const argumentText = (value: unknown) => (typeof value === "object" && value !== null ? JSON.stringify(value) : String(value));
const detailText = (value: unknown) => (Array.isArray(value) ? value.map(String).join(", ") : argumentText(value));
const entriesOf = (value: unknown) => (typeof value === "object" && value !== null ? Object.entries(value) : []);

// An action the assistant proposes, in the owner's words (what it does, how much is at stake,
// each argument under its German label): run it, change it with a note, or leave it.
export function ConfirmationCard({ action, onApprove, onRevise, onDecline }: Props) {
  const { t } = useTranslation("chat");
  const [revision, setRevision] = useState("");
  const revising = revision.trim() !== "";
  const rows = argumentRows(action.arguments);
  const details = entriesOf(action.details);
  const tool = toolStepLabels[action.tool];
  return (
    <section className="mv-confirm">
      {tool && <p className="mv-confirm__tool">{tool}</p>}
      <p className="mv-confirm__summary">{action.summary}</p>
      {riskTiers.has(action.risk) && <p className="mv-confirm__risk">{t("confirm.risk", { risk: t(`confirm.risks.${action.risk}`) })}</p>}
      {rows.length + details.length > 0 && (
        <dl className="mv-confirm__arguments">
          {rows.map((row, index) => (
            <div key={index}>
              <dt>{row.label}</dt>
              <dd>{row.value}</dd>
            </div>
          ))}
          {details.map(([name, value]) => (
            <div key={`details-${name}`}>
              <dt>{t(`confirm.details.${name}`, { defaultValue: name })}</dt>
              <dd>{detailText(value)}</dd>
            </div>
          ))}
        </dl>
      )}
      <input
        className="mv-input"
        aria-label={t("confirm.label")}
        placeholder={t("confirm.placeholder")}
        value={revision}
        onChange={(event) => setRevision(event.target.value)}
      />
      {revising && <p className="mv-confirm__note">{t("confirm.reviseNote")}</p>}
      <div className="mv-confirm__buttons">
        {revising ? (
          <button
            type="button"
            className="mv-button mv-button--primary"
            onClick={() => {
              onRevise(revision);
              setRevision("");
            }}
          >
            {t("confirm.revise")}
          </button>
        ) : (
          <button type="button" className="mv-button mv-button--primary" onClick={onApprove}>
            {t("confirm.approve")}
          </button>
        )}
        <button
          type="button"
          className="mv-button mv-button--ghost"
          onClick={() => {
            onDecline();
            setRevision("");
          }}
        >
          {t("confirm.decline")}
        </button>
      </div>
    </section>
  );
}
