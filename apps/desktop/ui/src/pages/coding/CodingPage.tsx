import { useTranslation } from "react-i18next";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { codingApi } from "./codingApi";
import { CreateCard } from "./CreateCard";
import { EditorCard } from "./EditorCard";
import { FilesColumn, ProjectsColumn } from "./ProjectColumns";
import { useCodingWorkspace } from "./useCodingWorkspace";
import "./coding.css";
import { registerCodingTexts } from "./texts/registerCodingTexts";

registerCodingTexts();

// Small static websites in the account's project folder: list and create projects, edit their
// files, check what would stop the preview, apply the safe fixes, and open the preview in a
// released browser.
export function CodingPage() {
  const { t } = useTranslation("coding");
  const listing = useDomainQuery(["account", "settings"], codingApi.projects);
  const workspace = useCodingWorkspace(listing.error !== null);
  const error = workspace.error ?? listing.error;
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
        busy={workspace.busy}
        name={workspace.newName}
        onName={workspace.setNewName}
        onCreate={() => void workspace.actions.create()}
        onCreateFromRequirement={workspace.actions.createFromRequirement}
      />
      <div className="mv-coding__columns">
        <ProjectsColumn projects={listing.error ? null : listing.data} failed={listing.error !== null} workspace={workspace} />
        {workspace.project && <FilesColumn workspace={workspace} />}
        <EditorCard workspace={workspace} />
      </div>
    </div>
  );
}
