import { invoke } from "../../../client/transport";
import type { EncodedBytes } from "../../../client/encodedBytes";
import type { Mentions } from "../starmap/starMap";
import type { AddedDocument, DeletedDocument, DocumentDetail, DocumentRecord, PassageSearch } from "./documentTypes";

export const searchLimit = 10;

export const documentsApi = {
  list: () => invoke<DocumentRecord[]>("list_documents"),
  mentions: () => invoke<Mentions>("document_mentions"),
  add: (fileName: string, declaredMediaType: string | null, bytes: EncodedBytes) =>
    invoke<AddedDocument>("add_document", { fileName, declaredMediaType, bytes }),
  detail: (id: string) => invoke<DocumentDetail>("document_detail", { id }),
  search: (query: string) => invoke<PassageSearch>("search_documents", { query, limit: searchLimit }),
  remove: (id: string) => invoke<DeletedDocument>("delete_document", { id }),
};
