import { useTranslation } from "react-i18next";
import type { DeletionReport } from "../api";

function Listing({ title, items }: { title: string; items: string[] }) {
  if (items.length === 0) return null;
  return (
    <>
      <p>{title}</p>
      <ul>
        {items.map((item) => (
          <li key={item}>{item}</li>
        ))}
      </ul>
    </>
  );
}

export function DeletionReportView({ report }: { report: DeletionReport }) {
  const { t } = useTranslation("privacy");
  return (
    <section className="mv-settings-panel" role="status">
      <h4 className="mv-settings-card__title">{report.complete ? t("delete.doneTitle") : t("delete.partialTitle")}</h4>
      <p>{report.complete ? t("delete.doneBody") : t("delete.partialBody")}</p>
      {report.keptBusinessRecords && <p>{t("delete.kept")}</p>}
      <Listing title={t("delete.filesOutstanding")} items={report.filesOutstanding} />
      <Listing title={t("delete.remaining")} items={report.remaining} />
    </section>
  );
}
