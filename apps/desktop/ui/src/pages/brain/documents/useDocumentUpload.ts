import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { encodeBytes } from "../../../client/encodedBytes";
import { errorMessage } from "../../../client/errors";
import { documentsApi } from "./documentsApi";
import { addedLine } from "./documentTexts";
import type { AddedDocument } from "./documentTypes";

export interface UploadProgress {
  name: string;
  phase: "opening" | "preparing" | "sending";
  percent: number;
}

export interface UploadLine {
  text: string;
  failed: boolean;
}

// Hands files to the archive one after the other, with what each step has done so far. Only
// the page's own preparation can be cancelled: once sent, the archive finishes the file.
export function useDocumentUpload(onAdded: (added: AddedDocument) => void) {
  const { t, i18n } = useTranslation("brain");
  const [progress, setProgress] = useState<UploadProgress | null>(null);
  const [lines, setLines] = useState<UploadLine[]>([]);
  const cancelling = useRef<AbortController | null>(null);
  const say = (line: UploadLine) => setLines((shown) => [...shown, line]);

  const addOne = async (file: File, signal: AbortSignal) => {
    const name = file.name;
    setProgress({ name, phase: "opening", percent: 0 });
    try {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const encoded = await encodeBytes(
        bytes,
        (written) => setProgress({ name, phase: "preparing", percent: Math.round((written / Math.max(bytes.length, 1)) * 100) }),
        signal,
      );
      setProgress({ name, phase: "sending", percent: 100 });
      const added = await documentsApi.add(name, file.type || null, encoded);
      say({ text: addedLine(added, name, t, i18n.language), failed: false });
      onAdded(added);
    } catch (failure) {
      say(signal.aborted ? { text: t("documents.progress.cancelled", { name }), failed: false } : { text: errorMessage(failure), failed: true });
    }
  };

  const add = async (files: File[]) => {
    if (progress !== null || files.length === 0) return;
    setLines([]);
    for (const file of files) {
      const controller = new AbortController();
      cancelling.current = controller;
      await addOne(file, controller.signal);
      if (controller.signal.aborted) break;
    }
    cancelling.current = null;
    setProgress(null);
  };

  return { progress, lines, add, cancel: () => cancelling.current?.abort() };
}
