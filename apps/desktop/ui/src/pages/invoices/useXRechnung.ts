import { useCallback, useMemo, useState } from "react";
import { errorMessage } from "../../client/errors";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { invoicesApi } from "./invoicesApi";
import type { InvoiceId, ListedInvoice, XRechnungIssue } from "./invoiceTypes";

export interface XRechnungState {
  issues: Record<string, XRechnungIssue[]>;
  paths: Record<string, string>;
  generate: (id: InvoiceId) => Promise<string | null>;
  clear: () => void;
}

// What each invoice still lacks for the export; an invoice whose check failed has no entry.
async function readinessOf(ids: readonly InvoiceId[]): Promise<Record<string, XRechnungIssue[]>> {
  const checked = await Promise.all(
    ids.map((id) =>
      invoicesApi.xrechnungReadiness(id).then(
        (found) => [[String(id), found] as const],
        () => [],
      ),
    ),
  );
  return Object.fromEntries(checked.flat());
}

// Readiness is asked for the listed invoices whenever the list's invoices change (a failed check
// is left without a result); clearing the results asks again, as after the settings changed.
export function useXRechnung(invoices: readonly ListedInvoice[], enabled: boolean, onError: (text: string) => void): XRechnungState {
  const [paths, setPaths] = useState<Record<string, string>>({});
  const listed = invoices.map((invoice) => String(invoice.id)).join("\n");
  // A list read again with the same invoices asks nothing.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const ids = useMemo(() => invoices.map((invoice) => invoice.id), [listed]);
  const read = useCallback(() => readinessOf(ids), [ids]);
  const readiness = useDomainQuery([], enabled ? read : null, { retry: false });
  const { reload } = readiness;

  const generate = useCallback(
    async (id: InvoiceId) => {
      try {
        const path = await invoicesApi.generateXRechnung(id);
        setPaths((known) => ({ ...known, [String(id)]: path }));
        return path;
      } catch (failure) {
        onError(errorMessage(failure));
        void reload();
        return null;
      }
    },
    [reload, onError],
  );

  const clear = useCallback(() => void reload(), [reload]);

  return { issues: readiness.data ?? {}, paths, generate, clear };
}
