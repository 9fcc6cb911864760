// The records of the coding commands as the page reads them.
export interface Project {
  name: string;
  files: number;
  modifiedAt: string | null;
}

export interface ProjectFile {
  path: string;
  bytes: number;
}

export interface CheckItem {
  file: string;
  line: number | null;
  message: string;
  fix: string | null;
  manual: string | null;
}

export interface FixAnswer {
  applied: string;
  file: string;
  remaining: CheckItem[];
}

export interface SectionRequirement {
  heading: string;
  text: string;
}

export interface SiteRequirement {
  title: string;
  tagline: string;
  sections: SectionRequirement[];
  contactEmail: string | null;
  accentColor: string | null;
}
