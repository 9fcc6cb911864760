import { useTranslation } from "react-i18next";
import { Badge, type BadgeTone } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { formatGermanTime } from "../../../texts/formatTime";
import type { AppAccessEntry, AppStatus } from "./programsApi";

const statusTone: Record<AppStatus, BadgeTone> = { not_asked: "warning", allowed: "success", denied: "neutral" };

// The rights in the order they are shown, whatever order the program lists them in.
export const capabilityOrder = [
  "launch",
  "focus",
  "open_path",
  "web_search",
  "type_text",
  "send_keys",
  "mouse",
  "file_write",
  "file_move",
  "file_delete",
  "shell",
];

export interface RowActions {
  busyKey: string | null;
  decide: (entry: AppAccessEntry, allow: boolean, capabilities: string[]) => void;
  reset: (entry: AppAccessEntry) => void;
  remove: (entry: AppAccessEntry) => void;
  test: (entry: AppAccessEntry) => void;
  // Granting the right to run commands goes through the dialog that says where the shell writes.
  releaseShell: (entry: AppAccessEntry, capabilities: string[]) => void;
}

function Permissions({ entry, busy, actions }: { entry: AppAccessEntry; busy: boolean; actions: RowActions }) {
  const { t } = useTranslation("appAccess");
  const supported = capabilityOrder.filter((capability) => entry.supportedCapabilities.includes(capability));
  const all = supported.every((capability) => entry.capabilities.includes(capability));
  const toggled = (capability: string) =>
    entry.capabilities.includes(capability)
      ? entry.capabilities.filter((granted) => granted !== capability)
      : [...entry.capabilities, capability];
  const shellReleased = entry.capabilities.includes("shell");
  const grant = (capabilities: string[]) =>
    capabilities.includes("shell") && !shellReleased
      ? actions.releaseShell(entry, capabilities)
      : actions.decide(entry, true, capabilities);
  return (
    <fieldset className="mv-programs__capabilities" disabled={busy}>
      <legend className="mv-settings-muted">{t("capabilitiesLegend")}</legend>
      {supported.map((capability) => (
        <label key={capability} className="mv-settings-check" title={t(`capabilityHint.${capability}`)}>
          <input
            type="checkbox"
            role="switch"
            checked={entry.capabilities.includes(capability)}
            onChange={() => grant(toggled(capability))}
          />
          {t(`capability.${capability}`)}
        </label>
      ))}
      <Button variant="ghost" disabled={busy || all} onClick={() => grant(supported)}>
        {all ? t("fullAccessGiven") : t("fullAccess")}
      </Button>
      {shellReleased && (
        <Button variant="ghost" disabled={busy} onClick={() => actions.releaseShell(entry, entry.capabilities)}>
          {t("shellRelease.folders")}
        </Button>
      )}
      {supported.includes("shell") && <p className="mv-settings-muted">{t("capabilityHint.shell")}</p>}
    </fieldset>
  );
}

// One program: where it is, the answer given, and the decisions that fit it now.
export function ProgramRow({
  entry,
  actions,
  tested,
}: {
  entry: AppAccessEntry;
  actions: RowActions;
  tested?: string;
}) {
  const { t } = useTranslation("appAccess");
  const busy = actions.busyKey === entry.appKey;
  const custom = entry.kind === "custom";
  const allowed = entry.status === "allowed";
  return (
    <li className="mv-programs__row" aria-label={entry.displayName}>
      <div className="mv-programs__head">
        <strong>{entry.displayName}</strong>
        <Badge tone={statusTone[entry.status]}>{t(`status.${entry.status}`)}</Badge>
        {!entry.installed && <Badge tone="neutral">{t("notInstalled")}</Badge>}
      </div>
      <p className="mv-settings-muted mv-programs__where">
        {entry.executablePath ?? entry.launchTarget ?? t("noPath")}
      </p>
      {entry.lastUsedAt && (
        <p className="mv-settings-muted">{t("lastUsed", { when: formatGermanTime(entry.lastUsedAt, true, entry.lastUsedAt) })}</p>
      )}
      {allowed && <Permissions entry={entry} busy={busy} actions={actions} />}
      <div className="mv-settings-actions">
        {entry.installed && !allowed && (
          <Button disabled={busy} onClick={() => actions.decide(entry, true, ["launch"])}>
            {t("allow")}
          </Button>
        )}
        {allowed && (
          <Button disabled={busy} onClick={() => actions.test(entry)}>
            {t("test")}
          </Button>
        )}
        {entry.status !== "denied" && (
          <Button variant="ghost" disabled={busy} onClick={() => actions.decide(entry, false, [])}>
            {allowed ? t("revoke") : t("notAllow")}
          </Button>
        )}
        {!custom && entry.status !== "not_asked" && (
          <Button variant="ghost" disabled={busy} title={t("resetHint")} onClick={() => actions.reset(entry)}>
            {t("reset")}
          </Button>
        )}
        {custom && (
          <Button variant="ghost" disabled={busy} onClick={() => actions.remove(entry)}>
            {t("remove")}
          </Button>
        )}
      </div>
      {tested && <p className="mv-settings-muted" role="status">{tested}</p>}
    </li>
  );
}
