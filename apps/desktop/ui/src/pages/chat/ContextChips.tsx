import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import type { ContextEntry } from "../../client/chatTypes";
import { classNames } from "../../components/classNames";
import { documentPath } from "../../navigation/brainLinks";
import { contextModuleLabel } from "../../texts/contextModules";

const colouredModules = new Set(["payouts", "banking", "trading", "networking", "goals", "memory"]);

// Each document a chip names opens it on the brain page.
function DocumentNames({ names }: { names: string[] }) {
  return names.map((name, index) => (
    <span key={name}>
      {index > 0 && ", "}
      <Link className="mv-context__document" to={documentPath(name)}>
        {name}
      </Link>
    </span>
  ));
}

// The data an answer drew on, one chip per module; document chips name the documents.
export function ContextChips({ entries }: { entries: ContextEntry[] }) {
  const { t } = useTranslation("chat");
  return (
    <div className="mv-context">
      <span className="mv-context__label">{t("context.label")}</span>
      {entries.map((entry, index) => {
        const label = contextModuleLabel(entry.module);
        const documents = entry.module === "documents" ? [...new Set(entry.dataSources)] : [];
        return (
          <span
            key={`${entry.module}-${index}`}
            className={classNames("mv-context__chip", `mv-context__chip--${colouredModules.has(entry.module) ? entry.module : "neutral"}`)}
            title={entry.dataSources.join(", ")}
          >
            {label}
            {documents.length > 0 && (
              <>
                {": "}
                <DocumentNames names={documents} />
              </>
            )}
          </span>
        );
      })}
    </div>
  );
}
