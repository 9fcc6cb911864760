import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../../client/errors";
import { invoicesApi } from "./invoicesApi";
import type { InvoiceId, ListedInvoice, XRechnungIssue } from "./invoiceTypes";

export interface XRechnungState {
  issues: Record<string, XRechnungIssue[]>;
  paths: Record<string, string>;
  generate: (id: InvoiceId) => Promise<string | null>;
  clear: () => void;
}

// Readiness is asked once for every listed invoice without a result (a failed check is left
// without one); clearing the results asks again, as after the settings changed.
export function useXRechnung(invoices: readonly ListedInvoice[], enabled: boolean, onError: (text: string) => void): XRechnungState {
  const [issues, setIssues] = useState<Record<string, XRechnungIssue[]>>({});
  const [paths, setPaths] = useState<Record<string, string>>({});
  const asked = useRef(new Set<string>());

  const check = useCallback((id: InvoiceId) => {
    asked.current.add(String(id));
    invoicesApi.xrechnungReadiness(id).then(
      (found) => setIssues((known) => ({ ...known, [String(id)]: found })),
      () => undefined,
    );
  }, []);

  useEffect(() => {
    if (!enabled) return;
    for (const invoice of invoices) if (!asked.current.has(String(invoice.id))) check(invoice.id);
  }, [invoices, enabled, issues, check]);

  const generate = useCallback(
    async (id: InvoiceId) => {
      try {
        const path = await invoicesApi.generateXRechnung(id);
        setPaths((known) => ({ ...known, [String(id)]: path }));
        return path;
      } catch (failure) {
        onError(errorMessage(failure));
        check(id);
        return null;
      }
    },
    [check, onError],
  );

  const clear = useCallback(() => {
    asked.current.clear();
    setIssues({});
  }, []);

  return { issues, paths, generate, clear };
}
