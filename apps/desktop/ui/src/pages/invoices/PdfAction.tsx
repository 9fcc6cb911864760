import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { hasWindowShell } from "../../client/transport";
import { Button } from "../../components/Button";
import { downloadKeptFile } from "../../components/fileDownload";
import { bumpDomains } from "../../refresh/domainStore";
import { invoicesApi } from "./invoicesApi";
import { invoiceFileName, type ListedInvoice } from "./invoiceTypes";

interface Props {
  invoice: ListedInvoice;
  cloud: boolean;
  failure: string | null;
  onFailure: (text: string | null) => void;
}

// Opens the stored PDF, or makes it first; a stored file that no longer opens is made again.
// Served to a browser the PDF is downloaded under the invoice's number instead.
export function PdfAction({ invoice, cloud, failure, onFailure }: Props) {
  const { t } = useTranslation("invoices");
  const [busy, setBusy] = useState(false);
  const [made, setMade] = useState<string | null>(null);
  const [revealFailure, setRevealFailure] = useState<string | null>(null);
  const shell = hasWindowShell();
  const path = made ?? invoice.pdfPath;

  const generate = async () => {
    const fresh = await invoicesApi.generatePdf(cloud, invoice.id);
    setMade(fresh);
    bumpDomains("invoices");
    return fresh;
  };
  const deliver = (file: string) => (shell ? invoicesApi.openPath(file) : downloadKeptFile(file, invoiceFileName(invoice, "pdf")));
  const run = async () => {
    setBusy(true);
    onFailure(null);
    try {
      if (path) {
        const delivered = await deliver(path).then(
          () => true,
          () => false,
        );
        if (delivered) return;
      }
      await deliver(await generate());
    } catch (error) {
      onFailure(errorMessage(error));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="mv-invoice-pdf">
      <Button disabled={busy} onClick={() => void run()}>
        {busy ? t("list.opening") : path ? t(shell ? "list.openPdf" : "list.downloadPdf") : t("list.generatePdf")}
      </Button>
      {failure !== null && (
        <div className="mv-invoice-row__failure" role="alert">
          <span>
            {t("list.pdfFailed")} ({failure})
          </span>
          <Button variant="ghost" onClick={() => void run()}>
            {t("list.retry")}
          </Button>
          {path && shell && (
            <Button
              variant="ghost"
              onClick={() =>
                void invoicesApi.revealPath(path).then(
                  () => setRevealFailure(null),
                  (error: unknown) => setRevealFailure(errorMessage(error)),
                )
              }
            >
              {t("list.showInFolder")}
            </Button>
          )}
          {revealFailure !== null && path && <span>{t("list.revealFailed", { reason: revealFailure, path })}</span>}
        </div>
      )}
    </div>
  );
}
