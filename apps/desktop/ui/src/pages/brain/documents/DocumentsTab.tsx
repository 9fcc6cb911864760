import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { classNames } from "../../../components/classNames";
import { FileDropZone } from "../../../components/FileDropZone";
import { bumpDomains } from "../../../refresh/domainStore";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { useLatestRequest } from "../../../refresh/useLatestRequest";
import { AddDocuments } from "./AddDocuments";
import { DocumentDetail } from "./DocumentDetail";
import { DocumentList } from "./DocumentList";
import { DocumentSearch, type SearchOutcome } from "./DocumentSearch";
import { documentsApi } from "./documentsApi";
import { deleteQuestion } from "./documentTexts";
import type { DocumentDetail as Detail, PassageHit } from "./documentTypes";
import { useDocumentUpload } from "./useDocumentUpload";
import { kindOf, type DocumentKind } from "../starmap/starMap";

type Notice = { text: string; failed: boolean };

// The user's own documents: adding them by the file chooser or by dropping them on the tab,
// searching their text, and one document's detail. `openName` opens the newest document of
// that file name once the list is in (the chat's context chips name documents so), `openId`
// one document (the map opens them so); `kind` shows only the documents of one kind.
export function DocumentsTab({
  openName,
  openId: askedId = null,
  kind = null,
  onNameOpened,
}: {
  openName: string | null;
  openId?: string | null;
  kind?: DocumentKind | null;
  onNameOpened: () => void;
}) {
  const { t } = useTranslation("brain");
  const { data: documents, error: listFailure } = useDomainQuery("documents", documentsApi.list);
  const [detail, setDetail] = useState<Detail | null>(null);
  const [openId, setOpenId] = useState<string | null>(null);
  const [passage, setPassage] = useState<PassageHit | null>(null);
  const [search, setSearch] = useState<SearchOutcome | null>(null);
  const [notice, setNotice] = useState<Notice | null>(null);
  const detailRequest = useLatestRequest();

  const open = useCallback(
    (id: string, hit: PassageHit | null = null) => {
      setOpenId(id);
      setPassage(hit);
      setNotice(null);
      return detailRequest.start(documentsApi.detail(id), setDetail, (failure) => {
        setDetail(null);
        setNotice({ text: t("documents.detail.failed", { error: errorMessage(failure) }), failed: true });
      });
    },
    [detailRequest, t],
  );

  // The open document is read again with the list: a reading that ended meanwhile (the back end
  // announces it) shows its result there too.
  const shownId = useRef<string | null>(null);
  shownId.current = openId;
  useEffect(() => {
    if (shownId.current === null || documents === null) return;
    void detailRequest.start(documentsApi.detail(shownId.current), setDetail, () => {});
  }, [documents, detailRequest]);

  useEffect(() => {
    if (openName === null || documents === null) return;
    const named = documents.find((document) => document.originalFilename === openName);
    if (named) void open(named.id);
    onNameOpened();
  }, [openName, documents, open, onNameOpened]);

  useEffect(() => {
    if (askedId === null) return;
    void open(askedId);
    onNameOpened();
  }, [askedId, open, onNameOpened]);

  const upload = useDocumentUpload((added) => {
    bumpDomains("documents");
    void open(added.source.id);
  });

  const close = () => {
    detailRequest.drop();
    setOpenId(null);
    setDetail(null);
    setPassage(null);
  };

  const remove = async (shown: Detail) => {
    const name = shown.source.originalFilename ?? t("documents.delete.unnamed");
    if (!window.confirm(deleteQuestion(name, shown.versions.length, t))) return;
    try {
      const outcome = await documentsApi.remove(shown.source.id);
      close();
      setSearch(null);
      setNotice({
        text: outcome.originalRemoved
          ? t("documents.delete.done")
          : t("documents.delete.originalKept", { reason: outcome.reason ?? t("documents.delete.unknownReason") }),
        failed: false,
      });
      bumpDomains("documents");
    } catch (failure) {
      setNotice({ text: errorMessage(failure), failed: true });
    }
  };

  return (
    <FileDropZone className="mv-documents" onFiles={(files) => void upload.add(files)}>
      <AddDocuments progress={upload.progress} lines={upload.lines} onFiles={(files) => void upload.add(files)} onCancel={upload.cancel} />
      <DocumentSearch outcome={search} onOutcome={setSearch} onOpenHit={(hit) => void open(hit.sourceId, hit)} />
      {notice && (
        <p className={notice.failed ? "mv-alert mv-alert--error" : "mv-documents__line"} role={notice.failed ? "alert" : "status"}>
          {notice.text}
        </p>
      )}
      <div className={classNames("mv-documents__body", openId !== null && "mv-documents__body--detail")}>
        <DocumentList documents={kind === null ? documents : (documents?.filter((document) => kindOf(document.mediaType) === kind) ?? null)} failure={listFailure} openId={openId} onOpen={(id) => void open(id)} />
        {detail && openId !== null && (
          <DocumentDetail
            detail={detail}
            passage={passage?.sourceId === detail.source.id ? passage : null}
            onOpenVersion={(id) => void open(id)}
            onDelete={() => void remove(detail)}
            onClose={close}
          />
        )}
      </div>
    </FileDropZone>
  );
}
