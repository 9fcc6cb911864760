import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainReload } from "../../refresh/useDomainReload";
import { useRequestGuard } from "../../refresh/useRequestGuard";
import { CheckPanel } from "./CheckPanel";
import { codingApi } from "./codingApi";
import type { CheckItem, FixAnswer, Project, ProjectFile, SiteRequirement } from "./codingTypes";
import { CreateCard } from "./CreateCard";
import { PreviewPath } from "./PreviewPath";
import "./coding.css";
import { registerCodingTexts } from "./texts/registerCodingTexts";

registerCodingTexts();

// Small static websites in the account's project folder: list and create projects, edit their
// files, check what would stop the preview, apply the safe fixes, and find the preview's file.
export function CodingPage() {
  const { t } = useTranslation("coding");
  const guard = useRequestGuard();
  const [projects, setProjects] = useState<Project[] | null>(null);
  const [project, setProject] = useState<string | null>(null);
  const [files, setFiles] = useState<ProjectFile[]>([]);
  const [path, setPath] = useState<string | null>(null);
  const [content, setContent] = useState("");
  const [dirty, setDirty] = useState(false);
  const [checks, setChecks] = useState<CheckItem[] | null>(null);
  const [fixMessage, setFixMessage] = useState<string | null>(null);
  const [previewPath, setPreviewPath] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [newName, setNewName] = useState("");
  const [busy, setBusy] = useState(false);

  const closeProject = () => {
    setProject(null);
    setFiles([]);
    setPath(null);
    setContent("");
    setDirty(false);
    setChecks(null);
    setPreviewPath(null);
  };

  const load = useCallback(async () => {
    const current = guard();
    try {
      const list = await codingApi.projects();
      if (current()) {
        setProjects(list);
        setError(null);
      }
      return true;
    } catch (failure) {
      if (current()) {
        setProjects(null);
        closeProject();
        setError(errorMessage(failure));
      }
      return false;
    }
  }, [guard]);
  useDomainReload(["account", "settings"], load);

  // Every action: one busy flag, the error line cleared first and filled on failure.
  const run = async (action: () => Promise<void>) => {
    setBusy(true);
    setError(null);
    try {
      await action();
      return true;
    } catch (failure) {
      setError(errorMessage(failure));
      return false;
    } finally {
      setBusy(false);
    }
  };

  const reloadFiles = async (name: string) => setFiles(await codingApi.files(name));

  const openProject = async (name: string) => {
    const listed = await codingApi.files(name);
    setProject(name);
    setFiles(listed);
    setPath(null);
    setContent("");
    setDirty(false);
    setChecks(null);
    setFixMessage(null);
    setPreviewPath(null);
  };

  const loadFile = async (name: string, file: string) => {
    const text = await codingApi.read(name, file);
    setPath(file);
    setContent(text);
    setDirty(false);
  };

  const create = () =>
    run(async () => {
      const created = await codingApi.create(newName);
      setNewName("");
      bumpDomains("settings");
      await openProject(created.name);
    });

  const createFromRequirement = (requirement: SiteRequirement) =>
    run(async () => {
      const name = newName.trim();
      const items = await codingApi.createFromRequirement(newName, requirement);
      setNewName("");
      bumpDomains("settings");
      await openProject(name);
      setChecks(items);
    });

  const openFile = (file: string) => {
    if (!project) return;
    if (dirty && !window.confirm(t("editor.discard"))) return;
    void run(() => loadFile(project, file));
  };

  const addFile = () => {
    if (!project) return;
    const name = window.prompt(t("files.addPrompt"));
    if (name === null || name.trim() === "") return;
    void run(async () => {
      await codingApi.write(project, name, "");
      await reloadFiles(project);
      await loadFile(project, name);
    });
  };

  const check = async (name: string) => {
    setChecks(await codingApi.check(name));
    setFixMessage(null);
  };

  const save = () => {
    if (!project || path === null) return;
    void run(async () => {
      await codingApi.write(project, path, content);
      setDirty(false);
      bumpDomains("settings");
      await reloadFiles(project);
      await check(project);
    });
  };

  const preview = () => {
    if (!project) return;
    void run(async () => {
      await check(project);
      setPreviewPath(await codingApi.previewPath(project));
    });
  };

  const fixed = (answer: FixAnswer) =>
    t("fix.after", {
      applied: answer.applied,
      result: answer.remaining.length === 0 ? t("fix.none") : t("fix.left", { count: answer.remaining.length }),
    });

  const fix = (item: CheckItem) => {
    if (!project) return;
    void run(async () => {
      const answer = await codingApi.fix(project, item.file, item.message);
      setChecks(answer.remaining);
      setFixMessage(fixed(answer));
      await reloadFiles(project);
      if (answer.file === path) await loadFile(project, answer.file);
    });
  };

  return (
    <div className="mv-coding">
      <header className="mv-coding__header">
        <h1>{t("title")}</h1>
        <p className="mv-coding-muted">{t("intro")}</p>
      </header>
      {error && (
        <p className="mv-alert mv-alert--error" role="alert">
          {error}
        </p>
      )}
      <CreateCard
        busy={busy}
        name={newName}
        onName={setNewName}
        onCreate={() => void create()}
        onCreateFromRequirement={createFromRequirement}
      />
      <div className="mv-coding__columns">
        <Card className="mv-coding-column">
          <h2>{t("projects.title")}</h2>
          {projects === null ? (
            !error && <p className="mv-coding-muted">{t("projects.loading")}</p>
          ) : projects.length === 0 ? (
            <p className="mv-coding-muted">{t("projects.empty")}</p>
          ) : (
            <ul className="mv-coding-list">
              {projects.map((entry) => (
                <li key={entry.name}>
                  <Button
                    variant={entry.name === project ? "primary" : "ghost"}
                    disabled={busy}
                    onClick={() => void run(() => openProject(entry.name))}
                  >
                    {entry.name} <span className="mv-coding-muted">{t("projects.files", { count: entry.files })}</span>
                  </Button>
                </li>
              ))}
            </ul>
          )}
        </Card>
        {project && (
          <Card className="mv-coding-column">
            <h2>{t("files.title")}</h2>
            <ul className="mv-coding-list">
              {files.map((file) => (
                <li key={file.path}>
                  <Button
                    variant={file.path === path ? "primary" : "ghost"}
                    disabled={busy}
                    onClick={() => openFile(file.path)}
                  >
                    {file.path}
                  </Button>
                </li>
              ))}
            </ul>
            <Button disabled={busy} onClick={addFile}>
              {t("files.add")}
            </Button>
          </Card>
        )}
        <Card className="mv-coding-editor">
          <div className="mv-coding-editor__head">
            <strong>{path ?? t("editor.none")}</strong>
            {dirty && <Badge>{t("editor.unsaved")}</Badge>}
            <span className="mv-coding-editor__actions">
              <Button variant="primary" disabled={busy || path === null || !dirty} onClick={save}>
                {t("editor.save")}
              </Button>
              <Button disabled={busy || !project} onClick={preview}>
                {t("editor.preview")}
              </Button>
            </span>
          </div>
          <textarea
            className="mv-input mv-coding-editor__text"
            aria-label={t("editor.label")}
            spellCheck={false}
            disabled={path === null}
            value={content}
            onChange={(event) => {
              setContent(event.target.value);
              setDirty(true);
            }}
          />
          {previewPath && <PreviewPath path={previewPath} />}
          {checks && <CheckPanel items={checks} fixMessage={fixMessage} busy={busy} onFix={fix} />}
        </Card>
      </div>
    </div>
  );
}
