import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";

const dismissedKey = "mirevast.setup-checklist-dismissed";

export interface SetupSteps {
  goal: boolean;
  shop: boolean;
  bank: boolean;
  invoice: boolean;
}

const routes: Record<keyof SetupSteps, string> = { goal: "/settings", shop: "/commerce", bank: "/banking", invoice: "/invoices" };

// "Erste Schritte": the four steps of a new account, hidden for good once dismissed or done.
export function SetupChecklist({ steps }: { steps: SetupSteps }) {
  const { t } = useTranslation("home");
  const navigate = useNavigate();
  const [dismissed, setDismissed] = useState(() => localStorage.getItem(dismissedKey) === "1");
  const names = Object.keys(routes) as (keyof SetupSteps)[];
  const done = names.filter((name) => steps[name]).length;
  if (dismissed || done === names.length) return null;
  return (
    <section className="mv-home-checklist" aria-label={t("checklist.region")}>
      <div className="mv-home-checklist__head">
        <h2>{t("checklist.title", { done, total: names.length })}</h2>
        <button
          type="button"
          className="mv-home-checklist__hide"
          aria-label={t("checklist.hideLabel")}
          onClick={() => {
            localStorage.setItem(dismissedKey, "1");
            setDismissed(true);
          }}
        >
          {t("checklist.hide")}
        </button>
      </div>
      <ul>
        {names.map((name) => (
          <li key={name}>
            <button type="button" disabled={steps[name]} className={steps[name] ? "mv-home-checklist__done" : undefined} onClick={() => navigate(routes[name])}>
              {t(`checklist.${name}`)}
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
