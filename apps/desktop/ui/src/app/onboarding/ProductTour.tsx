import { useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { api } from "../../client/api";
import { Button } from "../../components/Button";
import { LineIcon } from "../../components/LineIcon";
import { moduleColours, type ModuleAccent } from "../../components/moduleColours";
import { classNames } from "../../components/classNames";
import { useModalA11y } from "../../components/useModalA11y";
import { markTourDone } from "./onboardingFlags";
import { SplashOrb } from "./SplashOrb";

const steps = ["step1", "step2", "step3"] as const;

const moduleMarks: { label: string; accent: ModuleAccent }[] = [
  { label: "E-Com", accent: "commerce" },
  { label: "Forex/Crypto", accent: "trading" },
  { label: "Banking", accent: "banking" },
  { label: "Networking", accent: "networking" },
  { label: "Payouts", accent: "payouts" },
];

function StepVisual({ step }: { step: (typeof steps)[number] }) {
  if (step === "step1") return <SplashOrb size={120} state="idle" />;
  if (step === "step2") {
    return (
      <span className="mv-tour__modules">
        {moduleMarks.map(({ label, accent }) => (
          <span key={label} className="mv-tour__module" style={{ color: moduleColours[accent].primary }}>
            <span className="mv-tour__module-dot" style={{ background: moduleColours[accent].primary }} />
            {label}
          </span>
        ))}
      </span>
    );
  }
  return (
    <span className="mv-tour__mic">
      <LineIcon size={56}>
        <rect x="9" y="3" width="6" height="11" rx="3" />
        <path d="M5 11a7 7 0 0 0 14 0M12 18v3M8.5 21h7" />
      </LineIcon>
    </span>
  );
}

// Explains the product once, on the first start; skipping and finishing count the same.
export function ProductTour({ onFinished }: { onFinished: () => void }) {
  const { t } = useTranslation("onboarding");
  const navigate = useNavigate();
  const [index, setIndex] = useState(0);
  const dialog = useRef<HTMLDivElement>(null);
  const step = steps[index];
  const last = index === steps.length - 1;

  const finish = () => {
    markTourDone();
    // The profile keeps it too; without it the tour comes again only on another origin.
    api.saveProductTourDone().catch(() => {});
    onFinished();
  };
  useModalA11y(dialog, finish);

  return (
    <div className="mv-overlay mv-tour" role="dialog" aria-modal="true" aria-labelledby="mv-tour-title" ref={dialog}>
      <div className="mv-overlay__panel mv-tour__panel">
        <Button variant="ghost" className="mv-tour__skip" onClick={finish}>
          {t("tour.skip")}
        </Button>
        <div className="mv-tour__visual">
          <StepVisual step={step} />
        </div>
        <p className="mv-tour__eyebrow">{t(`tour.steps.${step}.eyebrow`)}</p>
        <h2 id="mv-tour-title" className="mv-tour__title">
          {t(`tour.steps.${step}.title`)}
        </h2>
        <p className="mv-tour__body">{t(`tour.steps.${step}.body`)}</p>
        <div className="mv-tour__dots" aria-hidden="true">
          {steps.map((id, i) => (
            <span key={id} className={classNames("mv-tour__dot", i === index && "mv-tour__dot--current")} />
          ))}
        </div>
        <div className="mv-tour__actions">
          {index > 0 && <Button onClick={() => setIndex(index - 1)}>{t("tour.back")}</Button>}
          {last && (
            <Button
              onClick={() => {
                finish();
                navigate("/settings");
              }}
            >
              {t("tour.setupVoice")}
            </Button>
          )}
          <Button variant="primary" onClick={() => (last ? finish() : setIndex(index + 1))}>
            {last ? t("tour.getStarted") : t("tour.next")}
          </Button>
        </div>
      </div>
    </div>
  );
}
