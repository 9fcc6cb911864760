import { useState, type FormEvent } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Button } from "../../../components/Button";
import { Input } from "../../../components/Input";
import { documentsApi } from "./documentsApi";
import { searchNotes } from "./documentTexts";
import type { PassageHit, PassageSearch } from "./documentTypes";

export type SearchOutcome = { search: PassageSearch } | { failure: string };

interface Props {
  outcome: SearchOutcome | null;
  onOutcome: (outcome: SearchOutcome) => void;
  onOpenHit: (hit: PassageHit) => void;
}

// A question over every passage; a hit opens its document at that passage.
export function DocumentSearch({ outcome, onOutcome, onOpenHit }: Props) {
  const { t } = useTranslation("brain");
  const [query, setQuery] = useState("");
  const [busy, setBusy] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (query.trim() === "" || busy) return;
    setBusy(true);
    try {
      onOutcome({ search: await documentsApi.search(query) });
    } catch (failure) {
      onOutcome({ failure: errorMessage(failure) });
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="mv-documents__search">
      <form className="mv-documents__search-form" role="search" onSubmit={(event) => void submit(event)}>
        <Input
          aria-label={t("documents.search.label")}
          placeholder={t("documents.search.placeholder")}
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
        <Button type="submit" disabled={busy || query.trim() === ""}>
          {t("documents.search.submit")}
        </Button>
      </form>
      {outcome && "failure" in outcome && (
        <p className="mv-alert mv-alert--error" role="alert">
          {t("documents.search.failed", { error: outcome.failure })}
        </p>
      )}
      {outcome && "search" in outcome && (
        <div className="mv-documents__hits">
          {searchNotes(outcome.search, t).map((note) => (
            <p key={note} className="mv-documents__note">
              {note}
            </p>
          ))}
          <ul>
            {outcome.search.hits.map((hit) => (
              <li key={`${hit.sourceId}-${hit.ordinal}`}>
                <button type="button" className="mv-documents__hit" onClick={() => onOpenHit(hit)}>
                  <span className="mv-documents__hit-title">
                    {hit.originalFilename ?? t("documents.search.unnamed")}
                    {hit.heading && ` — ${hit.heading}`}
                    {t("documents.search.passage", { ordinal: hit.ordinal })}
                  </span>
                  <span className="mv-documents__hit-text">{hit.text}</span>
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
    </section>
  );
}
