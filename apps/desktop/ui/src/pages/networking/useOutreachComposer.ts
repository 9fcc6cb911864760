import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../../client/errors";
import { useDebounced } from "../../components/useDebounced";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { networkingApi } from "./networkingApi";
import type { Lead } from "./networkingTypes";

export type SaveState = "idle" | "dirty" | "saving" | "saved" | "error";

export const autosaveDelayMs = 700;
export const previewDelayMs = 200;
const migrationPending = "OUTREACH_CLOUD_MIGRATION_PENDING";

const waitsForUpdate = (message: string) => message.includes(migrationPending);

// The account's default outreach message: loaded (without overwriting what the user typed
// meanwhile), saved 700 ms after the last change, and previewed for the selected lead 200 ms
// after the body or the lead changes. A message the backend cannot edit yet is read-only.
export function useOutreachComposer(selected: Lead | null) {
  const [body, setBody] = useState("");
  const [saveState, setSaveState] = useState<SaveState>("idle");
  const [savedAt, setSavedAt] = useState<Date | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [readOnly, setReadOnly] = useState(false);
  const typed = useRef(false);
  const latest = useRef("");

  const template = useDomainQuery("networking", networkingApi.defaultTemplate, { retry: false });
  const found = template.data;
  useEffect(() => {
    if (found === null) return;
    if (!typed.current) {
      latest.current = found.body;
      setBody(found.body);
    }
    setReadOnly(!found.isDefault);
    setError(null);
  }, [found]);
  const readFailure = template.error;
  useEffect(() => {
    if (readFailure === null) return;
    if (waitsForUpdate(readFailure)) setReadOnly(true);
    else setError(readFailure);
  }, [readFailure]);

  // Typing saves 700 ms after the last change; a failed save drops what was typed during it
  // from the autosave, to be saved by the next change or the retry.
  const autosave = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const save = useCallback(async (text: string) => {
    setSaveState("saving");
    try {
      await networkingApi.saveDefaultTemplate(text);
      // Typing that went on during the save is saved next; a reload must not replace it.
      const unchanged = latest.current === text;
      if (unchanged) typed.current = false;
      setSaveState((state) => (unchanged ? "saved" : state));
      setSavedAt(new Date());
      setError(null);
      bumpDomains("networking");
    } catch (failure) {
      clearTimeout(autosave.current);
      if (waitsForUpdate(errorMessage(failure))) {
        setReadOnly(true);
        setSaveState("idle");
      } else {
        setSaveState("error");
        setError(errorMessage(failure));
      }
    }
  }, []);

  useEffect(() => () => clearTimeout(autosave.current), []);

  const previewed = useDebounced(body, previewDelayMs);
  const previewedFor = useDebounced(selected, previewDelayMs);
  const readPreview = useCallback(() => networkingApi.preview(previewed, previewedFor), [previewed, previewedFor]);
  const rendered = useDomainQuery([], readPreview, { retry: false });
  const preview = rendered.error === null ? rendered.data : null;

  const change = (text: string) => {
    if (readOnly) return;
    typed.current = true;
    latest.current = text;
    setBody(text);
    setSaveState("dirty");
    clearTimeout(autosave.current);
    autosave.current = setTimeout(() => void save(text), autosaveDelayMs);
  };

  return { body, loaded: !template.loading, saveState, savedAt, error, preview, readOnly, change, retry: () => void save(body) };
}
