import { useTranslation } from "react-i18next";
import { formatLocale } from "../../texts/language";
import type { StatementImport } from "./bankingTypes";
import { formatGermanTime } from "../../texts/formatTime";
import { importGroups } from "./importGroups";
import { monthLabel } from "./month";

// The imported statements by month, the newest month open; each opens to when it was imported
// and what is known of its counts. A hosted import cut off before its last page says so, and one
// still being sent that its rows are not all in yet.
export function ImportList({ imports }: { imports: readonly StatementImport[] }) {
  const { t, i18n } = useTranslation("banking");
  const locale = formatLocale(i18n.language);
  return (
    <div className="mv-banking-imports">
      {importGroups(imports).map((group, index) => (
        <details key={group.key} className="mv-banking-imports__month" open={index === 0}>
          <summary className="mv-banking-imports__head">
            <span className="mv-banking-imports__label">
              {group.month ? monthLabel(group.month, locale) : t("imports.unknownMonth")}
            </span>
            <span className="mv-banking-imports__count">
              {t("imports.statements", { count: group.imports.length })} · {t("imports.rows", { count: group.rows })}
            </span>
          </summary>
          <ul className="mv-banking-imports__list">
            {group.imports.map((statement) => (
              <li key={String(statement.id)}>
                <details className="mv-banking-import">
                  <summary className="mv-banking-import__head">
                    <span className="mv-banking-import__name">{statement.originalFilename}</span>
                    <span className="mv-banking-import__rows">
                      {t("imports.rows", { count: statement.rowCount })}
                      {statement.incomplete ? <span className="mv-banking-import__incomplete"> · {t("imports.incomplete")}</span> : null}
                      {statement.running ? <span className="mv-banking-import__running"> · {t("imports.running")}</span> : null}
                    </span>
                  </summary>
                  <dl className="mv-banking-import__facts">
                    <dt>{t("imports.importedAt")}</dt>
                    <dd>{formatGermanTime(statement.importedAt, true, statement.importedAt)}</dd>
                    <StatementDetails statement={statement} />
                  </dl>
                </details>
              </li>
            ))}
          </ul>
        </details>
      ))}
    </div>
  );
}

function StatementDetails({ statement }: { statement: StatementImport }) {
  const { t } = useTranslation("banking");
  const parts = [
    statement.format ? statement.format.toUpperCase() : null,
    statement.parsedCount !== undefined ? t("imports.parsed", { count: statement.parsedCount }) : null,
    statement.insertedCount !== undefined ? t("imports.inserted", { count: statement.insertedCount }) : null,
    statement.duplicateCount !== undefined ? t("imports.duplicates", { count: statement.duplicateCount }) : null,
  ].filter((part) => part !== null);
  if (parts.length === 0) return null;
  return (
    <>
      <dt>{t("imports.details")}</dt>
      <dd>{parts.join(" · ")}</dd>
    </>
  );
}
