import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import type { Project } from "./codingTypes";
import type { CodingWorkspace } from "./useCodingWorkspace";

interface ProjectsProps {
  projects: Project[] | null;
  // The listing failed: the error line says why, so no waiting text.
  failed: boolean;
  workspace: CodingWorkspace;
}

// The account's projects, each with its number of files; one is open.
export function ProjectsColumn({ projects, failed, workspace }: ProjectsProps) {
  const { t } = useTranslation("coding");
  return (
    <Card className="mv-coding-column">
      <h2>{t("projects.title")}</h2>
      {projects === null ? (
        !failed && <p className="mv-coding-muted">{t("projects.loading")}</p>
      ) : projects.length === 0 ? (
        <p className="mv-coding-muted">{t("projects.empty")}</p>
      ) : (
        <ul className="mv-coding-list">
          {projects.map((entry) => (
            <li key={entry.name}>
              <Button
                variant={entry.name === workspace.project ? "primary" : "ghost"}
                disabled={workspace.busy}
                onClick={() => void workspace.actions.open(entry.name)}
              >
                {entry.name} <span className="mv-coding-muted">{t("projects.files", { count: entry.files })}</span>
              </Button>
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}

// The open project's files and a new one.
export function FilesColumn({ workspace }: { workspace: CodingWorkspace }) {
  const { t } = useTranslation("coding");
  const { files, path, busy, actions } = workspace;
  return (
    <Card className="mv-coding-column">
      <h2>{t("files.title")}</h2>
      <ul className="mv-coding-list">
        {files.map((file) => (
          <li key={file.path}>
            <Button variant={file.path === path ? "primary" : "ghost"} disabled={busy} onClick={() => actions.openFile(file.path)}>
              {file.path}
            </Button>
          </li>
        ))}
      </ul>
      <Button disabled={busy} onClick={actions.addFile}>
        {t("files.add")}
      </Button>
    </Card>
  );
}
