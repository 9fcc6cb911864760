import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../../client/errors";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { networkingApi } from "./networkingApi";
import type { Lead, Preview } from "./networkingTypes";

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
  const [preview, setPreview] = useState<Preview | null>(null);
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
      if (waitsForUpdate(errorMessage(failure))) {
        setReadOnly(true);
        setSaveState("idle");
      } else {
        setSaveState("error");
        setError(errorMessage(failure));
      }
    }
  }, []);

  useEffect(() => {
    if (saveState !== "dirty") return;
    const timer = setTimeout(() => void save(body), autosaveDelayMs);
    return () => clearTimeout(timer);
  }, [body, saveState, save]);

  useEffect(() => {
    let current = true;
    const timer = setTimeout(() => {
      networkingApi.preview(body, selected).then(
        (rendered) => current && setPreview(rendered),
        () => current && setPreview(null),
      );
    }, previewDelayMs);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [body, selected]);

  const change = (text: string) => {
    if (readOnly) return;
    typed.current = true;
    latest.current = text;
    setBody(text);
    setSaveState("dirty");
  };

  return { body, loaded: !template.loading, saveState, savedAt, error, preview, readOnly, change, retry: () => void save(body) };
}
