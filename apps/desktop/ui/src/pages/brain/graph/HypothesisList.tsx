import { useCallback, useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { useRequestGuard } from "../../../refresh/useRequestGuard";
import { graphApi } from "./graphApi";
import type { BrainHypothesis } from "./graphTypes";

// The patterns the system derived that wait for the user's decision.
export function HypothesisList({ revision, onChanged }: { revision: number; onChanged: () => void }) {
  const { t } = useTranslation("brain");
  const [hypotheses, setHypotheses] = useState<BrainHypothesis[] | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const guard = useRequestGuard();

  const load = useCallback(async () => {
    const current = guard();
    try {
      const list = await graphApi.hypotheses();
      if (current()) setHypotheses(list ?? []);
    } catch (error) {
      if (current()) setFailure(errorMessage(error));
    }
  }, [guard]);

  useEffect(() => {
    void load();
  }, [load, revision]);

  const decide = async (id: string, decision: "confirmed" | "rejected") => {
    setBusy(true);
    setFailure(null);
    try {
      await graphApi.review(id, decision);
      onChanged();
    } catch (error) {
      setFailure(errorMessage(error));
    } finally {
      setBusy(false);
    }
  };

  if (hypotheses === null && failure === null) return null;
  return (
    <section className="mv-graph__hypotheses" aria-label={t("graph.hypotheses.title")}>
      <h2 className="mv-graph__section-title">{t("graph.hypotheses.title")}</h2>
      {failure !== null && (
        <p className="mv-graph__note mv-graph__note--failed" role="alert">
          {failure}
        </p>
      )}
      {hypotheses !== null && hypotheses.length === 0 && <p className="mv-graph__note">{t("graph.hypotheses.none")}</p>}
      <ul className="mv-graph__nodes">
        {(hypotheses ?? []).map((entry) => (
          <li key={entry.id} className="mv-graph__hypothesis">
            <div>
              <p className="mv-graph__node-label">{entry.description}</p>
              {entry.hypothesis !== null && <p className="mv-graph__node-meta">{entry.hypothesis}</p>}
            </div>
            <div className="mv-graph__actions">
              <button type="button" className="mv-button mv-button--primary" disabled={busy} onClick={() => void decide(entry.id, "confirmed")}>
                {t("graph.hypotheses.confirm")}
              </button>
              <button type="button" className="mv-button mv-button--secondary" disabled={busy} onClick={() => void decide(entry.id, "rejected")}>
                {t("graph.hypotheses.reject")}
              </button>
            </div>
          </li>
        ))}
      </ul>
    </section>
  );
}
