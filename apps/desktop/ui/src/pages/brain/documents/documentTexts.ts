import type { TFunction } from "i18next";
import type { BadgeTone } from "../../../components/Badge";
import { formatGermanTime } from "../../../texts/formatTime";
import { formatLocale } from "../../../texts/language";
import type { AddedDocument, DocumentRecord, DocumentState, PassageSearch } from "./documentTypes";

// What the documents tab says about a document, an import, a search and a deletion.

const stateTones: Record<DocumentState, BadgeTone> = {
  received: "neutral",
  stored: "neutral",
  damaged: "error",
  extracted: "success",
  partially_extracted: "warning",
  failed: "warning",
  unsupported: "warning",
  needs_text_recognition: "warning",
};

export const stateTone = (state: DocumentState): BadgeTone => stateTones[state] ?? "neutral";

// A scan whose text recognition runs, or a file being read, instead of the state its record
// holds until then.
const recognising = (document: DocumentRecord) => document.state === "needs_text_recognition" || document.state === "partially_extracted";

export function stateLabel(document: DocumentRecord, t: TFunction): string {
  if (!document.reading) return t(`documents.states.${document.state}`);
  return t(recognising(document) ? "documents.states.recognising" : "documents.states.reading");
}

export const shownTone = (document: DocumentRecord): BadgeTone => (document.reading ? "neutral" : stateTone(document.state));

export const isReadable = (state: DocumentState) => state === "extracted" || state === "partially_extracted";

export function formatSize(bytes: number, language: string): string {
  if (bytes < 1024) return `${bytes} B`;
  const oneDecimal = (value: number) =>
    value.toLocaleString(formatLocale(language), { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  if (bytes < 1024 * 1024) return `${oneDecimal(bytes / 1024)} KB`;
  return `${oneDecimal(bytes / (1024 * 1024))} MB`;
}

export const documentName = (document: DocumentRecord) => document.originalFilename ?? document.id;

// "„name" ist gespeichert (2,4 MB). Gelesen: 3 Abschnitte durchsuchbar."
export function addedLine(added: AddedDocument, name: string, t: TFunction, language: string): string {
  const kept = added.alreadyHeld
    ? t("documents.added.held", { name })
    : t("documents.added.stored", { name, size: formatSize(added.source.byteSize, language) });
  // A note beside passages is a caution (text read from a picture); without any it says why.
  if (added.passages === 0 && added.extractionNote) return `${kept} ${t("documents.added.unread", { note: added.extractionNote })}`;
  const read = t("documents.added.read", { count: added.passages });
  return added.extractionNote ? `${kept} ${read} ${added.extractionNote}` : `${kept} ${read}`;
}

// The kinds of file the archive tells apart, by the text keys of their names; a media type is
// the machine's word for it.
const mediaTypeKeys: Record<string, string> = {
  "application/pdf": "pdf",
  "image/png": "png",
  "image/jpeg": "jpeg",
  "image/gif": "gif",
  "application/zip": "zip",
  "text/csv": "csv",
  "text/html": "html",
  "text/markdown": "markdown",
  "text/plain": "text",
};

// "PDF-Datei", "PNG-Bild"; an unknown picture or text by its family, anything else as a file.
export function mediaTypeName(mediaType: string, t: TFunction): string {
  const type = mediaType.toLowerCase();
  const key = mediaTypeKeys[type] ?? (type.startsWith("image/") ? "image" : type.startsWith("text/") ? "text" : "other");
  return t(`documents.mediaTypes.${key}`);
}

// "Original: 2,4 MB, PDF-Datei, übernommen 17.12.2026, 10:30", the time in the user's zone.
export function originalLine(document: DocumentRecord, t: TFunction, language: string): string {
  return t("documents.list.original", {
    size: formatSize(document.byteSize, language),
    mediaType: mediaTypeName(document.mediaType, t),
    receivedAt: formatGermanTime(document.receivedAt, true, document.receivedAt),
  });
}

// The readers by the text keys of their names: the program's own for a file's text, the text
// recognition for a picture's.
const readerKeys: Record<string, string> = {
  "mirevast-text": "text",
  "mirevast-ocr": "recognition",
  "mirevast-text+ocr": "textAndRecognition",
};

const readerName = (extractor: string | null, t: TFunction) =>
  extractor === null ? "?" : readerKeys[extractor] ? t(`documents.readers.${readerKeys[extractor]}`) : extractor;

// The origin tags the back end writes, by their text keys (a tag's colon would read as a
// namespace in a key).
const originKeys: Record<string, string> = { upload: "upload", "modul:banking": "banking" };

// One arrival, "17.12.2026, 10:30 — hochgeladen": the origin's tag in words where it is known.
export function arrivalLine(arrival: { receivedAt: string; origin: string }, t: TFunction): string {
  const key = originKeys[arrival.origin];
  const origin = key ? t(`documents.detail.origins.${key}`) : arrival.origin;
  return `${formatGermanTime(arrival.receivedAt, true, arrival.receivedAt)} — ${origin}`;
}

// The line under a listed document: how it was read, or why it cannot be searched.
export function readingLine(document: DocumentRecord, t: TFunction): string {
  if (document.reading) return t(recognising(document) ? "documents.list.recognising" : "documents.list.reading");
  if (isReadable(document.state)) {
    const read = t("documents.list.readWith", { reader: readerName(document.extractor, t) });
    return document.extractionError ? `${read} ${document.extractionError}` : read;
  }
  const reason = document.extractionError ?? document.importError ?? t("documents.list.nothingRead");
  return t("documents.list.notSearchable", { reason });
}

// The lines above the hits, in order; none when there is nothing to say.
export function searchNotes(search: PassageSearch, t: TFunction): string[] {
  const joined = (terms: string[]) => terms.join(", ");
  if (search.hits.length === 0) {
    const none = t("documents.search.none");
    if (search.unknown.length === 0) return [none];
    return [`${none} ${t("documents.search.unknown", { count: search.unknown.length, terms: joined(search.unknown) })}`];
  }
  const notes: string[] = [];
  if (search.narrowed) notes.push(t("documents.search.narrowed", { terms: joined(search.terms) }));
  if (search.unknown.length > 0) notes.push(t("documents.search.notContained", { terms: joined(search.unknown) }));
  return notes;
}

export function deleteQuestion(name: string, versionCount: number, t: TFunction): string {
  const removed = versionCount > 1 ? t("documents.delete.allVersions", { count: versionCount }) : t("documents.delete.original");
  return `${t("documents.delete.question", { name })}${removed}`;
}
