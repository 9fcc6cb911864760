// The document records as the back end sends them.

export type DocumentState =
  | "received"
  | "stored"
  | "damaged"
  | "extracted"
  | "partially_extracted"
  | "failed"
  | "unsupported"
  | "needs_text_recognition";

export interface DocumentRecord {
  id: string;
  originalFilename: string | null;
  mediaType: string;
  byteSize: number;
  receivedAt: string;
  state: DocumentState;
  version: number;
  extractor: string | null;
  extractorVersion: string | null;
  extractionError: string | null;
  importError: string | null;
  storedPath: string;
  // Being read by this run now (text recognition too); the state is then the step before. Only
  // the list and the detail say it.
  reading?: boolean;
}

export interface AddedDocument {
  alreadyHeld: boolean;
  source: DocumentRecord;
  passages: number;
  extractionNote: string | null;
}

export interface DocumentArrival {
  receivedAt: string;
  origin: string;
  arrivedAs: string | null;
}

export interface DocumentDetail {
  source: DocumentRecord;
  passages: number;
  versions: DocumentRecord[];
  arrivals: DocumentArrival[];
}

export interface PassageHit {
  sourceId: string;
  ordinal: number;
  originalFilename: string | null;
  heading: string | null;
  text: string;
  page: number | null;
  recognised: boolean;
}

export interface PassageSearch {
  hits: PassageHit[];
  unknown: string[];
  narrowed: boolean;
  terms: string[];
}

export interface DeletedDocument {
  originalRemoved: boolean;
  reason: string | null;
}
