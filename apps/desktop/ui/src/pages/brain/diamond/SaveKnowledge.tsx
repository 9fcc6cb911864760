import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { graphApi, noteOrNull, storeHubs } from "../graph/graphApi";

// Storing one piece of knowledge as a fact the user confirmed; the brain reloads after it.
export function SaveKnowledge({ onStored }: { onStored: () => Promise<unknown> }) {
  const { t } = useTranslation("brain");
  const [label, setLabel] = useState("");
  const [details, setDetails] = useState("");
  const [hub, setHub] = useState<string>(storeHubs[0]);
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<{ text: string; failed: boolean } | null>(null);

  const store = async () => {
    setBusy(true);
    setResult(null);
    try {
      const stored = await graphApi.create(hub, label.trim(), noteOrNull(details));
      if (!stored) {
        setResult({ text: t("gehirn.signedOut"), failed: true });
        return;
      }
      setResult({ text: t("gehirn.store.done"), failed: false });
      setLabel("");
      setDetails("");
      void onStored();
    } catch (failure) {
      setResult({ text: errorMessage(failure), failed: true });
    } finally {
      setBusy(false);
    }
  };

  return (
    <form
      className="mv-gehirn__panel mv-gehirn__store"
      aria-label={t("gehirn.store.title")}
      onSubmit={(event) => {
        event.preventDefault();
        void store();
      }}
    >
      <h2 className="mv-gehirn__title">{t("gehirn.store.title")}</h2>
      <label className="mv-gehirn__field">
        <span>{t("gehirn.store.label")}</span>
        <input className="mv-input" value={label} onChange={(event) => setLabel(event.target.value)} />
      </label>
      <label className="mv-gehirn__field">
        <span>{t("gehirn.store.details")}</span>
        <textarea className="mv-input" rows={2} value={details} onChange={(event) => setDetails(event.target.value)} />
      </label>
      <label className="mv-gehirn__field">
        <span>{t("gehirn.store.hub")}</span>
        <select className="mv-input" value={hub} onChange={(event) => setHub(event.target.value)}>
          {storeHubs.map((name) => (
            <option key={name} value={name}>
              {t(`gehirn.storeHubs.${name}`)}
            </option>
          ))}
        </select>
      </label>
      <button type="submit" className="mv-button mv-button--primary" disabled={busy || label.trim() === ""}>
        {busy ? t("gehirn.store.busy") : t("gehirn.store.submit")}
      </button>
      {result !== null && (
        <p className={result.failed ? "mv-gehirn__note--failed" : "mv-gehirn__done"} role="status">
          {result.text}
        </p>
      )}
    </form>
  );
}
