import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge, type BadgeTone } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import type { AppAccessEntry, AppStatus } from "./programsApi";

const statusTone: Record<AppStatus, BadgeTone> = { not_asked: "neutral", allowed: "success", denied: "error" };

export interface RowActions {
  busy: boolean;
  decide: (entry: AppAccessEntry, allow: boolean, capabilities: string[]) => void;
  reset: (entry: AppAccessEntry) => void;
  remove: (entry: AppAccessEntry) => void;
}

// The capabilities offered for an allow: what is granted, or all the program supports while
// nothing has been decided yet.
function initialChoice(entry: AppAccessEntry): string[] {
  return entry.status === "allowed" ? entry.capabilities : entry.supportedCapabilities;
}

// One program: its answer, the capabilities to grant, and the decisions that fit its kind.
export function ProgramRow({ entry, actions }: { entry: AppAccessEntry; actions: RowActions }) {
  const { t } = useTranslation("appAccess");
  const [chosen, setChosen] = useState<string[]>(() => initialChoice(entry));
  const toggle = (capability: string) =>
    setChosen((now) => (now.includes(capability) ? now.filter((c) => c !== capability) : [...now, capability]));
  const custom = entry.kind === "custom";
  return (
    <li className="mv-programs__row" aria-label={entry.displayName}>
      <div className="mv-programs__head">
        <strong>{entry.displayName}</strong>
        <Badge tone={statusTone[entry.status]}>{t(`status.${entry.status}`)}</Badge>
        {!entry.installed && <Badge tone="warning">{t("notInstalled")}</Badge>}
      </div>
      <p className="mv-settings-muted mv-programs__where">
        {entry.executablePath ?? entry.launchTarget ?? t("noPath")}
      </p>
      <fieldset className="mv-programs__capabilities" disabled={actions.busy}>
        <legend className="mv-settings-muted">{t("capabilitiesLegend")}</legend>
        {entry.supportedCapabilities.map((capability) => (
          <label key={capability} className="mv-settings-check">
            <input type="checkbox" checked={chosen.includes(capability)} onChange={() => toggle(capability)} />
            {t(`capability.${capability}`)}
          </label>
        ))}
      </fieldset>
      <div className="mv-settings-actions">
        <Button disabled={actions.busy} onClick={() => actions.decide(entry, true, chosen)}>
          {t("allow")}
        </Button>
        <Button variant="ghost" disabled={actions.busy} onClick={() => actions.decide(entry, false, [])}>
          {t("deny")}
        </Button>
        {!custom && entry.status !== "not_asked" && (
          <Button variant="ghost" disabled={actions.busy} onClick={() => actions.reset(entry)}>
            {t("reset")}
          </Button>
        )}
        {custom && (
          <Button variant="ghost" disabled={actions.busy} onClick={() => actions.remove(entry)}>
            {t("remove")}
          </Button>
        )}
      </div>
    </li>
  );
}
