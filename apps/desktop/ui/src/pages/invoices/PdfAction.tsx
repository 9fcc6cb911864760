import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { hasWindowShell } from "../../client/transport";
import { Button } from "../../components/Button";
import { bumpDomains } from "../../refresh/domainStore";
import { invoicesApi } from "./invoicesApi";
import type { ListedInvoice } from "./invoiceTypes";

interface Props {
  invoice: ListedInvoice;
  cloud: boolean;
  failure: string | null;
  onFailure: (text: string | null) => void;
}

// Opens the stored PDF, or makes it first; a stored file that no longer opens is made again.
// Served to a browser there is no program to open it with: the page names where it lies.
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
  const run = async () => {
    setBusy(true);
    onFailure(null);
    try {
      if (path && shell) {
        const opened = await invoicesApi.openPath(path).then(
          () => true,
          () => false,
        );
        if (opened) return;
      }
      const fresh = await generate();
      if (shell) await invoicesApi.openPath(fresh);
    } catch (error) {
      onFailure(errorMessage(error));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="mv-invoice-pdf">
      {(shell || !path) && (
        <Button disabled={busy} onClick={() => void run()}>
          {busy ? t("list.opening") : path ? t("list.openPdf") : t("list.generatePdf")}
        </Button>
      )}
      {!shell && path && <code className="mv-invoice-path">{t("list.savedAt", { path })}</code>}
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
