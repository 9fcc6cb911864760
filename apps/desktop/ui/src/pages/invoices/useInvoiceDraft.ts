import { useEffect, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { errorMessage } from "../../client/errors";
import { useLatestRequest } from "../../refresh/useLatestRequest";
import { todayIso } from "../../texts/todayIso";
import { emptyBuyerFields, type BuyerFields } from "./invoiceRequest";
import { invoicesApi } from "./invoicesApi";
import type { Draft, InvoiceId, InvoiceSettings } from "./invoiceTypes";
import { newLineKey } from "./LineEditor";

function emptyDraft(settings: InvoiceSettings | null): Draft {
  const rate = settings?.defaultTaxRateBp ?? 1900;
  return {
    customerName: "",
    customerAddress: "",
    issuedOn: todayIso(),
    taxRateBp: rate,
    items: [{ key: newLineKey(), description: "", quantity: 1, unitPriceCents: 0, taxRateBp: rate }],
    currency: "EUR",
    payoutId: null,
  };
}

// The payout a page handed over to be billed, from the navigation state.
function handedOverPayout(state: unknown): InvoiceId | null {
  const payoutId = (state as { payoutId?: unknown } | null)?.payoutId;
  return typeof payoutId === "number" || typeof payoutId === "string" ? payoutId : null;
}

// The invoice being written and its buyer's details: started empty, or drafted from the payout
// another page handed over.
export function useInvoiceDraft(settings: InvoiceSettings | null, onError: (text: string) => void) {
  const [draft, setDraft] = useState<Draft | null>(null);
  const [buyer, setBuyer] = useState<BuyerFields>(emptyBuyerFields);
  const location = useLocation();
  const navigate = useNavigate();
  const handedOver = handedOverPayout(location.state);
  const request = useLatestRequest();

  // The payout is taken once: the state is dropped so that coming back does not draft it again.
  useEffect(() => {
    if (handedOver === null) return;
    void navigate(location.pathname, { replace: true, state: null });
    void request.start(
      invoicesApi.draftFromPayout(handedOver),
      ({ customerName, customerAddress, issuedOn, taxRateBp, items, currency, payoutId }) => {
        setBuyer(emptyBuyerFields);
        setDraft({ customerName, customerAddress, issuedOn, taxRateBp, items: items.map((item) => ({ ...item, key: newLineKey() })), currency, payoutId });
      },
      (failure) => onError(errorMessage(failure)),
    );
    // The error line is the page's; only a new hand-over drafts again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [handedOver, navigate, location.pathname, request]);

  return {
    draft,
    buyer,
    setDraft,
    setBuyer,
    // Every new draft starts empty: nothing of the last invoice (its delivery date least of
    // all) may slip onto the next one.
    start: () => {
      setBuyer(emptyBuyerFields);
      setDraft(emptyDraft(settings));
    },
    close: () => {
      setDraft(null);
      setBuyer(emptyBuyerFields);
    },
  };
}
