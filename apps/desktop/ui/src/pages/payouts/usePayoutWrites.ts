import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage, isUnconfirmedWrite } from "../../client/errors";
import { bumpDomains } from "../../refresh/domainStore";
import { useMoneyWrite } from "../../writes/useMoneyWrite";
import { useWriteIntent } from "../../writes/useWriteIntent";
import { readBackPayoutRequest } from "./payoutRequest";
import { payoutsApi } from "./payoutsApi";
import type { PayoutRequest } from "./payoutTypes";

// A new payout is a change to the money the other pages count as well.
const changedDomains = ["payouts", "banking", "growth"] as const;
export const bumpPayoutDomains = () => bumpDomains(changedDomains);

// Every new payout goes through one write intent, so that it is written at most once whatever
// happens to the answer; the error line belongs to these writes.
export function usePayoutWrites(cloud: boolean, signedIn: boolean, reload: () => Promise<unknown>) {
  const { t } = useTranslation("payouts");
  const [error, setError] = useState<string | null>(null);
  const intent = useWriteIntent("payout", "", signedIn);
  const write = useMoneyWrite(intent, setError);

  const send = (request: PayoutRequest) =>
    write.submit(
      request,
      (operationId) => payoutsApi.create(cloud, request, operationId),
      { failure: (failure) => (isUnconfirmedWrite(failure) ? t("unconfirmed") : errorMessage(failure)) },
      () => void reload(),
    );

  const retry = async (request: PayoutRequest) => {
    if (await send(request)) bumpPayoutDomains();
  };

  // An open attempt is sent again as it was stored; one that cannot be read back is not.
  const outstanding = intent.outstanding;
  const outstandingRequest = outstanding ? readBackPayoutRequest(outstanding.arguments) : null;
  return { error, setError, intent, write, send, retry, outstanding, outstandingRequest };
}

export type PayoutWrites = ReturnType<typeof usePayoutWrites>;
