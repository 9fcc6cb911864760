import { AttemptList } from "../../writes/AttemptList";
import { payoutAttemptSummary, readBackPayoutRequest } from "./payoutRequest";
import type { PayoutRequest } from "./payoutTypes";
import { bumpPayoutDomains, type PayoutWrites } from "./usePayoutWrites";

// The writes' error line and the attempts whose outcome is still open, while there are any.
export function PayoutAttempts({ writes }: { writes: PayoutWrites }) {
  const { error, setError, intent, write } = writes;
  const attempts = intent.unresolved.length > 0 || write.unsettled;
  if (!error && !attempts) return null;
  return (
    <div className="mv-payout-writes mv-module-section--full">
      {error && (
        <p className="mv-alert mv-alert--error" role="alert">
          {error}
        </p>
      )}
      {attempts && (
        <AttemptList
          namespace="payouts"
          texts="attempts"
          intent={intent}
          unsettled={write.unsettled}
          summary={payoutAttemptSummary}
          readBack={readBackPayoutRequest}
          onRetry={(request) => void writes.retry(request as PayoutRequest)}
          onFinishUnsettled={() => void write.finishUnsettled()}
          onFound={bumpPayoutDomains}
          onSupersede={write.clear}
          onError={setError}
          busy={write.busy}
        />
      )}
    </div>
  );
}
