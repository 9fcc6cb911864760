import { useCallback, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { errorMessage, isUnconfirmedWrite } from "../../client/errors";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { ModuleSection } from "../../components/ModuleSection";
import { HeroInstrument } from "../../components/workspace/HeroInstrument";
import { InsightCard } from "../../components/workspace/InsightCard";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainReload } from "../../refresh/useDomainReload";
import { useRequestGuard } from "../../refresh/useRequestGuard";
import { formatCents, parseEuroInput } from "../../texts/money";
import { todayIso } from "../../texts/todayIso";
import { AttemptList } from "../../writes/AttemptList";
import { useMoneyWrite } from "../../writes/useMoneyWrite";
import { useWriteIntent } from "../../writes/useWriteIntent";
import { amountText } from "./amountText";
import { PayoutList } from "./PayoutList";
import { payoutInsight } from "./payoutInsight";
import { payoutAttemptSummary, readBackPayoutRequest } from "./payoutRequest";
import { PayoutRings } from "./PayoutRings";
import { payoutsApi } from "./payoutsApi";
import type { Payout, PayoutRequest, PayoutSuggestion, PeriodAnalytics } from "./payoutTypes";
import { inRange, monthRanges } from "./periodRanges";
import "./payouts.css";
import { registerPayoutsTexts } from "./texts/registerPayoutsTexts";

registerPayoutsTexts();

// A new payout is a change to the money the other pages count as well.
const changedDomains = ["payouts", "banking", "growth"] as const;
const bump = () => bumpDomains(changedDomains);

// The owner's payouts: this month against the last, a payout proposed from a sentence or typed
// by hand (each written at most once, whatever happens to the answer), and the list.
export function PayoutsPage() {
  const { t } = useTranslation("payouts");
  const navigate = useNavigate();
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const signedIn = session.authenticated;
  const ranges = useMemo(() => monthRanges(), []);
  const [payouts, setPayouts] = useState<Payout[]>([]);
  const [analytics, setAnalytics] = useState<PeriodAnalytics | null>(null);
  const [listError, setListError] = useState<string | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [date, setDate] = useState(todayIso);
  const [amount, setAmount] = useState("");
  const [reference, setReference] = useState("");
  const [description, setDescription] = useState("");
  const [text, setText] = useState("");
  const [suggestion, setSuggestion] = useState<PayoutSuggestion | null>(null);
  const [suggestError, setSuggestError] = useState<string | null>(null);
  const [suggesting, setSuggesting] = useState(false);
  const guard = useRequestGuard();
  const intent = useWriteIntent("payout", "", signedIn);
  const write = useMoneyWrite(intent, setError);

  const load = useCallback(async () => {
    if (session.loading) return true;
    const current = guard();
    try {
      const list = await payoutsApi.list(cloud);
      const periods = await payoutsApi.analytics(cloud, ranges);
      if (current()) {
        setPayouts(list);
        setAnalytics(periods);
        setListError(null);
      }
      return true;
    } catch (failure) {
      if (current()) setListError(errorMessage(failure));
      return false;
    } finally {
      if (current()) setLoading(false);
    }
  }, [session.loading, cloud, ranges, guard]);
  useDomainReload("payouts", load);

  const send = (request: PayoutRequest) =>
    write.submit(
      request,
      (operationId) => payoutsApi.create(cloud, request, operationId),
      { failure: (failure) => (isUnconfirmedWrite(failure) ? t("unconfirmed") : errorMessage(failure)) },
      () => void load(),
    );

  const retry = async (request: PayoutRequest) => {
    if (await send(request)) bump();
  };

  const outstanding = intent.outstanding;
  const outstandingRequest = outstanding ? readBackPayoutRequest(outstanding.arguments) : null;

  const addByHand = async () => {
    if (outstanding) {
      if (outstandingRequest) await retry(outstandingRequest);
      return;
    }
    const cents = parseEuroInput(amount);
    if (cents === null || cents <= 0) return;
    const trimmed = reference.trim();
    const created = await send({ occurredOn: date, amountCents: cents, currency: "EUR", customerReference: trimmed === "" ? null : trimmed, description });
    if (!created) return;
    setAmount("");
    setDescription("");
    setReference("");
    bump();
  };

  const suggest = async () => {
    if (text.trim() === "" || suggesting) return;
    setSuggesting(true);
    setSuggestError(null);
    try {
      setSuggestion(await payoutsApi.suggest(text));
    } catch (failure) {
      setSuggestError(errorMessage(failure));
    } finally {
      setSuggesting(false);
    }
  };

  const confirmSuggestion = async () => {
    if (!suggestion) return;
    const { occurredOn, amountCents, currency, description: proposed } = suggestion;
    if (!(await send({ occurredOn, amountCents, currency, customerReference: null, description: proposed }))) return;
    setSuggestion(null);
    setText("");
    bump();
  };

  const update = async (payout: Payout, occurredOn: string, amountCents: number, changed: string) => {
    await payoutsApi.update(payout.id, occurredOn, amountCents, changed);
    bump();
  };

  // Only on the owner's yes; a deletion that fails is not reported, the list shows what stands.
  const remove = async (payout: Payout) => {
    if (!window.confirm(t("list.confirmDelete"))) return;
    try {
      await payoutsApi.remove(cloud, payout.id);
      bump();
    } catch {
      // the payout stays listed
    }
  };

  const entries = payouts.filter((payout) => inRange(payout.occurredOn, ranges.currentFrom, ranges.currentTo)).length;
  const insight = payoutInsight(analytics, t);
  const monthName = new Intl.DateTimeFormat("de-DE", { month: "long", year: "numeric" }).format(new Date());
  const readouts = [
    {
      label: t("overview.previous"),
      value: analytics ? formatCents(analytics.previousTotalCents) : "—",
      hint: analytics && analytics.previousTotalCents === 0 ? t("overview.previousNone") : undefined,
    },
    { label: t("overview.change"), value: analytics ? formatCents(analytics.absoluteChangeCents) : "—", hint: t("overview.changeHint") },
    {
      label: t("overview.entries"),
      value: loading ? "—" : entries,
      hint: loading ? undefined : entries === 0 ? t("overview.entriesNone") : t("overview.entriesHint"),
    },
  ];

  return (
    <ModuleWorkspace
      page={pageDefinitions.payouts}
      title={t("title")}
      subtitle={t("subtitle")}
      badge={cloud ? <Badge tone="accent">{t("cloudBadge")}</Badge> : undefined}
      insight={<InsightCard accent="payouts" metrics={insight.metrics} recommendation={insight.recommendation} />}
      talkLabel={t("talk")}
      onTalk={() => void navigate("/chat")}
    >
      <ModuleSection title={t("overview.title")} hint={t("overview.hint")} span="full">
        <HeroInstrument accent="payouts" eyebrow="Periodenvergleich" meta={monthName} object={<PayoutRings analytics={analytics} entries={entries} />} readouts={readouts} />
      </ModuleSection>
      <ModuleSection title={t("suggest.title")} hint={t("suggest.hint")}>
        <div className="mv-payout-suggest">
          <Input
            aria-label={t("suggest.label")}
            placeholder={t("suggest.placeholder")}
            value={text}
            onChange={(event) => setText(event.currentTarget.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") void suggest();
            }}
          />
          <Button onClick={() => void suggest()} disabled={suggesting || text.trim() === ""}>
            {suggesting ? t("suggest.running") : t("suggest.run")}
          </Button>
        </div>
        {(suggestion || suggestError) && (
          <div className="mv-payout-proposal" data-testid="payout-proposal">
            {suggestion && (
              <>
                <span className="mv-payout-proposal__title">{t("suggest.proposal")}</span>
                <p className="mv-payout-proposal__what">
                  {[suggestion.occurredOn, amountText(suggestion.amountCents, suggestion.currency), suggestion.description].join(" · ")}
                </p>
                <div className="mv-payout-actions">
                  <Button variant="primary" disabled={write.busy} onClick={() => void confirmSuggestion()}>
                    {t("suggest.confirm")}
                  </Button>
                  <Button variant="ghost" onClick={() => setSuggestion(null)}>
                    {t("suggest.discard")}
                  </Button>
                </div>
              </>
            )}
            {suggestError && (
              <p className="mv-tone--error" role="alert">
                {suggestError}
              </p>
            )}
          </div>
        )}
      </ModuleSection>
      <ModuleSection title={t("manual.title")} hint={t("manual.hint")}>
        <form
          className="mv-payout-form"
          onSubmit={(event) => {
            event.preventDefault();
            void addByHand();
          }}
        >
          <label className="mv-payout-field">
            <span>{t("manual.date")}</span>
            <Input type="date" value={date} onChange={(event) => setDate(event.currentTarget.value)} />
          </label>
          <label className="mv-payout-field">
            <span>{t("manual.amount")}</span>
            <Input inputMode="decimal" value={amount} onChange={(event) => setAmount(event.currentTarget.value)} />
          </label>
          <label className="mv-payout-field">
            <span>{t("manual.reference")}</span>
            <Input value={reference} onChange={(event) => setReference(event.currentTarget.value)} />
          </label>
          <label className="mv-payout-field">
            <span>{t("manual.description")}</span>
            <Input value={description} onChange={(event) => setDescription(event.currentTarget.value)} />
          </label>
          <div className="mv-payout-actions mv-payout-form__wide">
            <Button variant="primary" type="submit" disabled={write.busy || (outstanding !== null && outstandingRequest === null)}>
              {outstanding || write.unconfirmed ? t("manual.retry") : t("manual.submit")}
            </Button>
          </div>
        </form>
      </ModuleSection>
      {(error || intent.unresolved.length > 0 || write.unsettled) && (
        <div className="mv-payout-writes mv-module-section--full">
          {error && (
            <p className="mv-alert mv-alert--error" role="alert">
              {error}
            </p>
          )}
          {(intent.unresolved.length > 0 || write.unsettled) && (
            <AttemptList
              namespace="payouts"
              texts="attempts"
              intent={intent}
              unsettled={write.unsettled}
              summary={payoutAttemptSummary}
              readBack={readBackPayoutRequest}
              onRetry={(request) => void retry(request as PayoutRequest)}
              onFinishUnsettled={() => void write.finishUnsettled()}
              onFound={bump}
              onSupersede={write.clear}
              onError={setError}
              busy={write.busy}
            />
          )}
        </div>
      )}
      <ModuleSection title={t("list.title")} hint={t("list.hint")} span="full">
        {listError && (
          <p className="mv-alert mv-alert--error" role="alert">
            {listError}
          </p>
        )}
        <PayoutList
          payouts={payouts}
          loading={loading}
          failed={listError !== null}
          local={!cloud}
          onUpdate={update}
          onInvoice={(payout) => void navigate("/invoices", { state: { payoutId: payout.id } })}
          onDelete={(payout) => void remove(payout)}
        />
      </ModuleSection>
    </ModuleWorkspace>
  );
}
