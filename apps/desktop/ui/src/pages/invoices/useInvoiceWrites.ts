import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { bumpDomains } from "../../refresh/domainStore";
import { useMoneyWrite } from "../../writes/useMoneyWrite";
import { useWriteIntent } from "../../writes/useWriteIntent";
import { invoicesApi } from "./invoicesApi";
import type { InvoiceId } from "./invoiceTypes";

// Creating an invoice is a money write, never booked twice, followed by its PDF; the page's
// error line and each invoice's PDF failure belong here.
export function useInvoiceWrites(cloud: boolean, signedIn: boolean, reload: () => Promise<unknown>) {
  const { t } = useTranslation("invoices");
  const [error, setError] = useState<string | null>(null);
  const [pdfFailures, setPdfFailures] = useState<Record<string, string>>({});
  const intent = useWriteIntent("invoice", "", signedIn);
  const write = useMoneyWrite(intent, setError);

  const pdfFailure = useCallback((id: string, text: string | null) => {
    setPdfFailures(({ [id]: _dropped, ...rest }) => (text === null ? rest : { ...rest, [id]: text }));
  }, []);

  const send = (request: Record<string, unknown>) =>
    write.submit(
      request,
      (operationId) => invoicesApi.create(cloud, request, operationId),
      { failure: (failure) => t("create.unconfirmed", { message: errorMessage(failure) }), blocked: t("create.blocked") },
      () => void reload(),
    );

  const makePdf = async (id: InvoiceId) => {
    try {
      await invoicesApi.generatePdf(cloud, id);
      bumpDomains("invoices");
    } catch (failure) {
      pdfFailure(String(id), errorMessage(failure));
    }
  };

  const retry = async (request: Record<string, unknown>) => {
    if (await send(request)) bumpDomains("invoices");
  };

  return { error, setError, pdfFailures, pdfFailure, intent, write, send, makePdf, retry };
}

export type InvoiceWrites = ReturnType<typeof useInvoiceWrites>;
