import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { formatGermanTime } from "../../../texts/formatTime";
import { bumpDomains } from "../../../refresh/domainStore";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { decisionsFor, learnedApi, type Decision, type Learning, type LearningEvidence } from "./learnedApi";
import "./learned.css";

const decide: Record<Decision, (id: number) => Promise<unknown>> = {
  confirm: learnedApi.confirm,
  reject: learnedApi.reject,
  forget: learnedApi.forget,
};

// What the assistant learned about the owner: each pattern with where it came from, how far it
// is trusted and why, and the owner's say over it.
export function LearnedTab() {
  const { t } = useTranslation("brain");
  const listing = useDomainQuery("memory", learnedApi.list);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);

  const answer = async (decision: Decision, id: number) => {
    setBusy(true);
    setFailure(null);
    try {
      await decide[decision](id);
    } catch (error) {
      setFailure(errorMessage(error));
    } finally {
      setBusy(false);
      bumpDomains("memory");
    }
  };

  if (listing.loading) return <p className="mv-learned__note">{t("learned.loading")}</p>;
  if (listing.error !== null || listing.data === null)
    return (
      <p className="mv-alert mv-alert--error" role="alert">
        {t("learned.failed")}
      </p>
    );
  const learnings = listing.data;
  if (learnings.length === 0) return <p className="mv-learned__note">{t("learned.empty")}</p>;
  return (
    <section className="mv-learned" aria-label={t("tabs.learned")}>
      {failure !== null && (
        <p className="mv-alert mv-alert--error" role="alert">
          {failure}
        </p>
      )}
      <ul className="mv-learned__list">
        {learnings.map((learning) => (
          <LearnedItem key={learning.id} learning={learning} busy={busy} onDecide={(decision) => void answer(decision, learning.id)} />
        ))}
      </ul>
    </section>
  );
}

function LearnedItem({ learning, busy, onDecide }: { learning: Learning; busy: boolean; onDecide: (decision: Decision) => void }) {
  const { t } = useTranslation("brain");
  const [evidence, setEvidence] = useState<LearningEvidence[] | null>(null);
  const [reasonFailure, setReasonFailure] = useState<string | null>(null);

  const toggleReason = async () => {
    if (evidence !== null) {
      setEvidence(null);
      return;
    }
    setReasonFailure(null);
    try {
      setEvidence((await learnedApi.evidence(learning.id)).evidence);
    } catch (error) {
      setReasonFailure(errorMessage(error));
    }
  };

  return (
    <li className="mv-learned__item">
      <div className="mv-learned__badges">
        <Badge>{sourceLabel(learning.sourceClass, t)}</Badge>
        <Badge tone={learning.status === "confirmed" ? "success" : learning.status === "rejected" ? "error" : "neutral"}>
          {t(`learned.status.${learning.status}`, { defaultValue: learning.status })}
        </Badge>
      </div>
      <p className="mv-learned__subject">{subjectText(learning.subject, t)}</p>
      <p className="mv-learned__proposal">{learning.proposal}</p>
      <p className="mv-learned__explanation">{explanation(learning, t)}</p>
      <div className="mv-learned__actions">
        <Button variant="ghost" aria-expanded={evidence !== null} onClick={() => void toggleReason()}>
          {evidence === null ? t("learned.why") : t("learned.closeWhy")}
        </Button>
        {decisionsFor(learning.status).map((decision) => (
          <Button key={decision} disabled={busy} variant={decision === "confirm" ? "secondary" : "ghost"} onClick={() => onDecide(decision)}>
            {t(`learned.decide.${decision}`)}
          </Button>
        ))}
      </div>
      {reasonFailure !== null && (
        <p className="mv-alert mv-alert--error" role="alert">
          {reasonFailure}
        </p>
      )}
      {evidence !== null && (
        <ul className="mv-learned__evidence" aria-label={t("learned.why")}>
          {evidence.length === 0 ? (
            <li>{t("learned.noEvidence")}</li>
          ) : (
            evidence.map((entry) => (
              <li key={entry.id}>{[formatGermanTime(entry.observedAt, true, entry.observedAt), sourceLabel(entry.sourceClass, t), entry.observed].join(" · ")}</li>
            ))
          )}
        </ul>
      )}
    </li>
  );
}

type Translate = ReturnType<typeof useTranslation<"brain">>["t"];

const subjectKinds = ["preference", "fact", "goal", "pattern", "hypothesis"];

// A subject is stored as a key ("preference:bevorzugte-anrede"): shown as its kind in words and
// the label it was made from ("Vorliebe: Bevorzugte anrede").
export function subjectText(subject: string, t: Translate): string {
  const colon = subject.indexOf(":");
  if (colon < 0) return subject;
  const kind = subject.slice(0, colon);
  const words = subject.slice(colon + 1).replaceAll("-", " ").trim();
  const label = words.charAt(0).toLocaleUpperCase("de-DE") + words.slice(1);
  return subjectKinds.includes(kind) ? `${t(`learned.kinds.${kind}`)}: ${label}` : subject;
}

const sourceLabel = (sourceClass: string, t: Translate) => t(`learned.source.${sourceClass}`, { defaultValue: sourceClass });

function explanation(learning: Learning, t: Translate): string {
  const count = learning.evidenceCount;
  if (learning.status === "active") return t("learned.explain.active", { n: count });
  if (learning.status === "candidate") return t("learned.explain.candidate", { count, n: count });
  return t(`learned.explain.${learning.status}`, { defaultValue: "" });
}
