import { useState, type SyntheticEvent } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { classNames } from "../../components/classNames";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Input } from "../../components/Input";
import { Select } from "../../components/Select";
import { shownHandle } from "./handle";
import { LeadMessages } from "./LeadMessages";
import { leadPlatforms, leadStatuses, type Lead, type NewLead, type OutreachTemplate } from "./networkingTypes";

interface Props {
  lead: Lead;
  cloud: boolean;
  selected: boolean;
  templates: OutreachTemplate[];
  onSelect: () => void;
  onStatus: (status: string) => Promise<void>;
  onEdit: (lead: NewLead) => Promise<void>;
  onDelete: () => Promise<void>;
}

const stop = (event: SyntheticEvent) => event.stopPropagation();

// One lead of the pipeline: a click selects it for the preview, a click on its name opens its
// drafts; its stage changes at once and goes back when saving it fails. Editing and deleting
// exist on the device only.
export function LeadItem({ lead, cloud, selected, templates, onSelect, onStatus, onEdit, onDelete }: Props) {
  const { t } = useTranslation("networking");
  const [open, setOpen] = useState(false);
  // The stage chosen while it is being saved; the list read afterwards shows the stored one.
  const [pending, setPending] = useState<string | null>(null);
  const [editing, setEditing] = useState<NewLead | null>(null);
  const [error, setError] = useState<string | null>(null);
  const platformName = t(`platforms.${lead.platform}`, { defaultValue: lead.platform });

  const attempt = async (work: () => Promise<void>) => {
    try {
      await work();
      setError(null);
    } catch (failure) {
      setError(errorMessage(failure));
    }
  };
  const changeStatus = (next: string) => {
    setPending(next);
    void attempt(() => onStatus(next)).finally(() => setPending(null));
  };
  const save = () => {
    if (!editing || editing.platformUserId.trim() === "" || editing.displayName.trim() === "") return;
    void attempt(async () => {
      await onEdit({ platform: editing.platform, platformUserId: editing.platformUserId.trim(), displayName: editing.displayName.trim() });
      setEditing(null);
    });
  };
  const remove = () => {
    if (!window.confirm(t("pipeline.confirmDelete", { name: lead.displayName }))) return;
    void attempt(onDelete);
  };

  return (
    <div
      className={classNames("mv-lead", selected && "mv-lead--selected")}
      tabIndex={0}
      aria-current={selected ? "true" : undefined}
      onClick={onSelect}
      onKeyDown={(event) => {
        if (event.target === event.currentTarget && (event.key === "Enter" || event.key === " ")) {
          event.preventDefault();
          onSelect();
        }
      }}
    >
      <div className="mv-lead__row">
        <button type="button" className="mv-lead__name" aria-expanded={open} onClick={(event) => {
          event.stopPropagation();
          onSelect();
          setOpen(!open);
        }}>
          {lead.displayName}
        </button>
        <span className="mv-lead__handle">
          {platformName} · {shownHandle(lead.platformUserId)}
        </span>
        <Badge tone="accent">{t("pipeline.score", { value: lead.aiScore })}</Badge>
        <span onClick={stop} onKeyDown={stop}>
          <Select aria-label={t("pipeline.statusLabel", { name: lead.displayName })} value={pending ?? lead.status} onChange={(event) => changeStatus(event.currentTarget.value)}>
            {leadStatuses.map((value) => (
              <option key={value} value={value}>
                {t(`status.${value}`)}
              </option>
            ))}
          </Select>
        </span>
        {!cloud && (
          <span className="mv-lead__tools" onClick={stop} onKeyDown={stop}>
            <Button variant="ghost" onClick={() => setEditing({ platform: lead.platform, platformUserId: lead.platformUserId, displayName: lead.displayName })}>
              {t("pipeline.edit")}
            </Button>
            <Button variant="ghost" onClick={remove}>
              {t("pipeline.delete")}
            </Button>
          </span>
        )}
      </div>
      {editing && (
        <div className="mv-lead__edit" onClick={stop} onKeyDown={stop}>
          <Select aria-label={t("add.platform")} value={editing.platform} onChange={(event) => setEditing({ ...editing, platform: event.currentTarget.value })}>
            {leadPlatforms.map((value) => (
              <option key={value} value={value}>
                {t(`platforms.${value}`)}
              </option>
            ))}
          </Select>
          <Input aria-label={t("add.user")} value={editing.platformUserId} onChange={(event) => setEditing({ ...editing, platformUserId: event.currentTarget.value })} />
          <Input aria-label={t("add.name")} value={editing.displayName} onChange={(event) => setEditing({ ...editing, displayName: event.currentTarget.value })} />
          <Button variant="primary" disabled={editing.platformUserId.trim() === "" || editing.displayName.trim() === ""} onClick={save}>
            {t("pipeline.save")}
          </Button>
          <Button variant="ghost" onClick={() => setEditing(null)}>
            {t("pipeline.cancel")}
          </Button>
        </div>
      )}
      {error && (
        <p className="mv-tone--error" role="alert">
          {error}
        </p>
      )}
      {open && (
        <div onClick={stop} onKeyDown={stop}>
          <LeadMessages cloud={cloud} lead={lead} templates={templates} platformName={platformName} />
        </div>
      )}
    </div>
  );
}
