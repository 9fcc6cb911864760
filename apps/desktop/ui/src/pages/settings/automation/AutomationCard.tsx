import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { listen } from "../../../client/transport";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Input } from "../../../components/Input";
import { NumberField } from "../../../components/NumberField";
import { Select } from "../../../components/Select";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { formatGermanTime } from "../../../texts/formatTime";
import { SettingError } from "../SettingError";
import { automationApi, automationRanEvent, scheduleOf, type AutomationJob, type AutomationNotice, type NewJob } from "./automationApi";
import "./automation.css";

interface Listed {
  jobs: AutomationJob[];
  notices: AutomationNotice[];
}

async function readAutomation(): Promise<Listed> {
  const [jobs, notices] = await Promise.all([automationApi.list(), automationApi.notices()]);
  return { jobs, notices };
}

// The jobs and notices, loaded on mounting, after every action and whenever the runner
// announces runs; a failed load keeps what was shown and says why.
function useAutomationList() {
  const query = useDomainQuery([], readAutomation, { retry: false });
  const load = query.reload;
  useEffect(() => listen(automationRanEvent, () => void load()), [load]);
  return { listed: query.data, error: query.error, load };
}

// "Wiederkehrende Aufträge": reminders and mentor checks on a schedule, their notices, and
// pausing, resuming, running and deleting each job.
export function AutomationCard() {
  const { t } = useTranslation("automation");
  const { listed, error: loadError, load } = useAutomationList();
  const [kind, setKind] = useState<NewJob["kind"]>("reminder");
  const [title, setTitle] = useState("");
  const [text, setText] = useState("");
  const [minutes, setMinutes] = useState<number | null>(60);
  const [daily, setDaily] = useState("");
  const [busy, setBusy] = useState(false);
  const [actionError, setActionError] = useState<string | null>(null);

  const act = async (work: () => Promise<unknown>, after?: () => void) => {
    setBusy(true);
    setActionError(null);
    try {
      await work();
      after?.();
    } catch (failure) {
      setActionError(errorMessage(failure));
    } finally {
      setBusy(false);
      void load();
    }
  };

  const create = () => {
    const schedule = scheduleOf(minutes, daily);
    if (!schedule) return;
    void act(
      () => automationApi.create({ kind, title, text: kind === "reminder" ? text : "", schedule }),
      () => {
        setTitle("");
        setText("");
      },
    );
  };

  const unread = listed?.notices.filter((notice) => notice.readAt === null).length ?? 0;

  return (
    <Card className="mv-settings-card mv-automation">
      <div className="mv-settings-panel">
        <h4 className="mv-settings-card__title">{t("newJob")}</h4>
        {/* Each field keeps a visible name: a placeholder alone is gone once typed over. */}
        <div className="mv-settings-inline">
          <label className="mv-settings-field">
            {t("kind")}
            <Select value={kind} onChange={(e) => setKind(e.target.value as NewJob["kind"])}>
              <option value="reminder">{t("kinds.reminder")}</option>
              <option value="mentor_check">{t("kinds.mentor_check")}</option>
            </Select>
          </label>
          <label className="mv-settings-field">
            {t("name")}
            <Input value={title} onChange={(e) => setTitle(e.target.value)} />
          </label>
        </div>
        {kind === "reminder" && (
          <label className="mv-settings-field">
            {t("text")}
            <Input value={text} onChange={(e) => setText(e.target.value)} />
          </label>
        )}
        <div className="mv-automation__schedule">
          <label className="mv-automation__part">
            {t("every")}
            <NumberField kind="whole" className="mv-automation__minutes" value={minutes} aria-label={t("minutes")} onValueChange={setMinutes} />
          </label>
          <label className="mv-automation__part">
            {t("minutesOr")}
            <Input className="mv-automation__daily" value={daily} placeholder="08:30" aria-label={t("daily")} onChange={(e) => setDaily(e.target.value)} />
          </label>
        </div>
        <p className="mv-settings-muted">{t("note")}</p>
        <div className="mv-settings-actions">
          <Button variant="primary" disabled={busy || !title.trim()} onClick={create}>
            {t("create")}
          </Button>
        </div>
        <SettingError error={actionError ?? loadError} />
      </div>
      {listed && (
        <>
          <div className="mv-settings-panel">
            {listed.jobs.length === 0 && <p className="mv-settings-muted">{t("noJobs")}</p>}
            {listed.jobs.map((job) => (
              <JobItem key={job.id} job={job} busy={busy} act={(work) => void act(work)} />
            ))}
          </div>
          <div className="mv-settings-panel">
            <span className="mv-settings-actions">
              <h4 className="mv-settings-card__title">{t("notices")}</h4>
              {unread > 0 && <Badge tone="warning">{t("unread", { count: unread })}</Badge>}
            </span>
            {listed.notices.length === 0 && <p className="mv-settings-muted">{t("noNotices")}</p>}
            <ul className="mv-automation__notices">
              {listed.notices.map((notice) => (
                <li key={notice.id} className="mv-automation__notice" data-testid="automation-notice">
                  <span>
                    {formatGermanTime(notice.ranAt)} · {notice.notice}
                  </span>
                  {notice.readAt === null && (
                    <Button disabled={busy} onClick={() => void act(() => automationApi.markRead(notice.id))}>
                      {t("markRead")}
                    </Button>
                  )}
                </li>
              ))}
            </ul>
          </div>
        </>
      )}
    </Card>
  );
}

interface JobProps {
  job: AutomationJob;
  busy: boolean;
  act: (work: () => Promise<unknown>) => void;
}

function JobItem({ job, busy, act }: JobProps) {
  const { t } = useTranslation("automation");
  const active = job.status === "active";
  const next = active ? formatGermanTime(job.nextRunAt) : t("noNextRun");
  return (
    <div className="mv-settings-field" data-testid="automation-job">
      <span className="mv-settings-actions">
        <strong>{job.title}</strong>
        <Badge tone={active ? "success" : "neutral"}>{active ? t("active") : t("paused")}</Badge>
        <span className="mv-settings-muted">{job.when}</span>
      </span>
      <small>
        {t("nextRun")}
        {next}
        {t("lastRun")}
        {formatGermanTime(job.lastRunAt)}
        {job.lastOutcome && ` · ${job.lastOutcome}`}
      </small>
      <div className="mv-settings-actions">
        <Button disabled={busy} onClick={() => act(() => (active ? automationApi.pause(job.id) : automationApi.resume(job.id)))}>
          {active ? t("pause") : t("resume")}
        </Button>
        <Button disabled={busy} onClick={() => act(() => automationApi.runNow(job.id))}>
          {t("runNow")}
        </Button>
        <Button variant="danger" disabled={busy} onClick={() => act(() => automationApi.remove(job.id))}>
          {t("delete")}
        </Button>
      </div>
    </div>
  );
}
