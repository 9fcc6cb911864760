import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { bumpDomains } from "../../refresh/domainStore";
import { codingApi } from "./codingApi";
import type { CheckItem, FixAnswer, ProjectFile, SiteRequirement } from "./codingTypes";
import { previewBrowser, type BrowserChoice } from "./previewBrowser";

// Where the last preview went: its entry file, and the browser that opened it or the release
// it lacks (null while that is not known).
export interface PreviewOutcome {
  path: string;
  browser: BrowserChoice | null;
}

// The open project and file and every action on them: one busy flag for all, the error line
// cleared before each and filled by its failure. A failed listing (`listingFailed`) closes the
// project, as nothing of it can be trusted then.
export function useCodingWorkspace(listingFailed: boolean) {
  const { t } = useTranslation("coding");
  const [project, setProject] = useState<string | null>(null);
  const [files, setFiles] = useState<ProjectFile[]>([]);
  const [path, setPath] = useState<string | null>(null);
  const [content, setContent] = useState("");
  const [dirty, setDirty] = useState(false);
  const [checks, setChecks] = useState<CheckItem[] | null>(null);
  const [fixMessage, setFixMessage] = useState<string | null>(null);
  const [preview, setPreview] = useState<PreviewOutcome | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [newName, setNewName] = useState("");

  const show = (name: string | null, listed: ProjectFile[]) => {
    setProject(name);
    setFiles(listed);
    setPath(null);
    setContent("");
    setDirty(false);
    setChecks(null);
    setFixMessage(null);
    setPreview(null);
  };
  useEffect(() => {
    if (listingFailed) show(null, []);
  }, [listingFailed]);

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

  const openProject = async (name: string) => show(name, await codingApi.files(name));
  const reloadFiles = async (name: string) => setFiles(await codingApi.files(name));
  const loadFile = async (name: string, file: string) => {
    const text = await codingApi.read(name, file);
    setPath(file);
    setContent(text);
    setDirty(false);
  };
  const check = async (name: string) => {
    setChecks(await codingApi.check(name));
    setFixMessage(null);
  };
  const fixed = (answer: FixAnswer) =>
    t("fix.after", {
      applied: answer.applied,
      result: answer.remaining.length === 0 ? t("fix.none") : t("fix.left", { count: answer.remaining.length }),
    });

  // Each action of the page; those on a project do nothing while none is open.
  const on = (work: (name: string) => Promise<void>) => () => (project ? run(() => work(project)) : Promise.resolve(false));
  const actions = {
    open: (name: string) => run(() => openProject(name)),
    create: () =>
      run(async () => {
        const created = await codingApi.create(newName);
        setNewName("");
        bumpDomains("settings");
        await openProject(created.name);
      }),
    createFromRequirement: (requirement: SiteRequirement) =>
      run(async () => {
        const name = newName.trim();
        const items = await codingApi.createFromRequirement(newName, requirement);
        setNewName("");
        bumpDomains("settings");
        await openProject(name);
        setChecks(items);
      }),
    openFile: (file: string) => {
      if (!project || (dirty && !window.confirm(t("editor.discard")))) return;
      void run(() => loadFile(project, file));
    },
    addFile: () => {
      if (!project) return;
      const name = window.prompt(t("files.addPrompt"));
      if (name === null || name.trim() === "") return;
      void run(async () => {
        await codingApi.write(project, name, "");
        await reloadFiles(project);
        await loadFile(project, name);
      });
    },
    edit: (text: string) => {
      setContent(text);
      setDirty(true);
    },
    save: on(async (name) => {
      if (path === null) return;
      await codingApi.write(name, path, content);
      setDirty(false);
      bumpDomains("settings");
      await reloadFiles(name);
      await check(name);
    }),
    // The check first, then the entry file, opened in a released browser where there is one.
    preview: on(async (name) => {
      await check(name);
      const entry = await codingApi.previewPath(name);
      setPreview({ path: entry, browser: null });
      const browser = previewBrowser(await codingApi.programs());
      if (browser.kind === "ready") await codingApi.openPath(browser.appKey, entry);
      setPreview({ path: entry, browser });
    }),
    fix: (item: CheckItem) =>
      on(async (name) => {
        const answer = await codingApi.fix(name, item.file, item.message);
        setChecks(answer.remaining);
        setFixMessage(fixed(answer));
        await reloadFiles(name);
        if (answer.file === path) await loadFile(name, answer.file);
      })(),
  };

  return { project, files, path, content, dirty, checks, fixMessage, preview, error, busy, newName, setNewName, actions };
}

export type CodingWorkspace = ReturnType<typeof useCodingWorkspace>;
