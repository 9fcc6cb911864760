import { invoke } from "../../client/transport";
import type { CheckItem, FixAnswer, Project, ProjectFile, SiteRequirement } from "./codingTypes";
import type { ProgramRow } from "./previewBrowser";

// The page's commands on the account's website projects.
export const codingApi = {
  projects: () => invoke<Project[]>("coding_projects"),
  create: (name: string) => invoke<Project>("coding_create_project", { name }),
  createFromRequirement: (name: string, requirement: SiteRequirement) =>
    invoke<CheckItem[]>("coding_create_from_requirement", { name, requirement }),
  files: (project: string) => invoke<ProjectFile[]>("coding_files", { project }),
  read: (project: string, path: string) => invoke<string>("coding_read_file", { project, path }),
  write: (project: string, path: string, content: string) =>
    invoke<null>("coding_write_file", { project, path, content }),
  check: (project: string) => invoke<CheckItem[]>("coding_check", { project }),
  fix: (project: string, file: string, message: string) => invoke<FixAnswer>("coding_fix", { project, file, message }),
  previewPath: (project: string) => invoke<string>("coding_preview_path", { project }),
  // The released programs, to find a browser for the preview, and the opening itself.
  programs: () => invoke<ProgramRow[]>("app_control_list"),
  openPath: (appKey: string, target: string) => invoke<string>("app_control_open_path", { appKey, target }),
};
