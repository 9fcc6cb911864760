import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { graphApi, noteOrNull, storeHubs } from "./graphApi";

// Storing one piece of knowledge as a confirmed fact: in a hub the user picks, or (inside a
// hub's view) in that hub, then without a note.
export function StoreKnowledge({ fixedHub, onStored }: { fixedHub?: string; onStored: () => void }) {
  const { t } = useTranslation("brain");
  const [hub, setHub] = useState<string>(fixedHub ?? storeHubs[0]);
  const [label, setLabel] = useState("");
  const [note, setNote] = useState("");
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<{ text: string; failed: boolean } | null>(null);

  const store = async () => {
    setBusy(true);
    setResult(null);
    try {
      const stored = await graphApi.create(hub, label.trim(), fixedHub ? null : noteOrNull(note));
      setResult(stored ? { text: t("graph.store.done"), failed: false } : { text: t("graph.signedOut"), failed: true });
      if (stored) {
        setLabel("");
        setNote("");
        onStored();
      }
    } catch (failure) {
      setResult({ text: errorMessage(failure), failed: true });
    } finally {
      setBusy(false);
    }
  };

  return (
    <form
      className="mv-graph__store"
      aria-label={t("graph.store.title")}
      onSubmit={(event) => {
        event.preventDefault();
        void store();
      }}
    >
      <h2 className="mv-graph__section-title">{t("graph.store.title")}</h2>
      {fixedHub === undefined && (
        <label className="mv-graph__field">
          <span>{t("graph.store.hub")}</span>
          <select className="mv-input" value={hub} onChange={(event) => setHub(event.target.value)}>
            {storeHubs.map((name) => (
              <option key={name} value={name}>
                {t(`graph.storeHubs.${name}`)}
              </option>
            ))}
          </select>
        </label>
      )}
      <label className="mv-graph__field">
        <span>{t("graph.store.label")}</span>
        <input className="mv-input" value={label} onChange={(event) => setLabel(event.target.value)} />
      </label>
      {fixedHub === undefined && (
        <label className="mv-graph__field">
          <span>{t("graph.store.note")}</span>
          <textarea className="mv-input" rows={2} value={note} onChange={(event) => setNote(event.target.value)} />
        </label>
      )}
      <button type="submit" className="mv-button mv-button--primary" disabled={busy || label.trim() === ""}>
        {t("graph.store.submit")}
      </button>
      {result !== null && (
        <p className={result.failed ? "mv-graph__note mv-graph__note--failed" : "mv-graph__note"} role="status">
          {result.text}
        </p>
      )}
    </form>
  );
}
