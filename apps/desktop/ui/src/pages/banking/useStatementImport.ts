import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { shownError, type ShownError } from "../../client/errors";
import { droppedFile, pickedFileArguments, pickFile, type PickedFile } from "../../components/fileDialogs";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { bankingApi } from "./bankingApi";
import type { StatementImport } from "./bankingTypes";
import { monthOf, type Month } from "./month";
import { cloudImportResult, localImportResult, type ImportResult } from "./statementImport";
import { useImportProgress } from "./useImportProgress";

const statementFilter = { name: "Kontoauszug", extensions: ["csv", "xlsx"] };

export type ImportCounts = Pick<StatementImport, "parsedCount" | "insertedCount" | "duplicateCount">;

// Importing one statement chosen in the file dialog or dropped on the page: its progress, what landed, and the counts
// of each import this view made (the lists know them only from the import's answer). The view
// then follows the month of the newest booking. When the statement can only go to the cloud
// account (`signInFirst`), no file is chosen: the view asks for the sign-in.
export function useStatementImport(cloud: boolean, signInFirst: boolean, showMonth: (month: Month) => void) {
  const { t } = useTranslation("banking");
  const [importing, setImporting] = useState(false);
  const [error, setError] = useState<ShownError | null>(null);
  const [result, setResult] = useState<ImportResult | null>(null);
  const [counts, setCounts] = useState<Record<string, ImportCounts>>({});
  const progress = useImportProgress();
  // An import this view did not start (a page before a reload, another tab) runs on: it is
  // followed like an own one, and its end reads the banking again by the back end's word.
  const running = useDomainQuery("banking", bankingApi.running);
  const elsewhere = importing ? null : (running.data?.[0] ?? null);
  const followedElsewhere = elsewhere?.file ?? null;
  useEffect(() => {
    if (!importing) progress.follow(followedElsewhere);
  }, [importing, followedElsewhere, progress.follow]);

  const importOne = async (picked: PickedFile) => {
    const source = await pickedFileArguments(picked, "sourcePath");
    if (cloud) {
      const answer = await bankingApi.importCloud(source);
      setResult(cloudImportResult(picked.name, answer));
      setCounts((known) => ({
        ...known,
        [answer.importId]: { parsedCount: answer.rowCount, insertedCount: answer.inserted, duplicateCount: answer.duplicatesSkipped },
      }));
      return answer.latestOccurredOn;
    }
    const answer = await bankingApi.importLocal(source);
    const shown = localImportResult(answer);
    setResult(shown);
    setCounts((known) => ({
      ...known,
      [String(answer.id)]: { parsedCount: shown.parsed, insertedCount: shown.inserted, duplicateCount: shown.duplicates },
    }));
    return answer.latestOccurredOn;
  };

  const run = async (picked: PickedFile) => {
    setError(null);
    setImporting(true);
    setResult(null);
    progress.follow(picked.name);
    try {
      const newest = monthOf(await importOne(picked));
      if (newest) showMonth(newest);
      bumpDomains(["banking", "growth"]);
    } catch (failure) {
      setError(shownError(failure));
    } finally {
      setImporting(false);
      progress.follow(null);
    }
  };

  const askForSignIn = () => {
    setResult(null);
    setError({ text: t("import.signIn"), signIn: true });
  };

  const start = async () => {
    if (importing || elsewhere) return;
    if (signInFirst) return askForSignIn();
    const picked = await pickFile({ filters: [statementFilter] });
    if (picked) await run(picked);
  };

  // A statement dropped on the page; one at a time, like the chooser.
  const drop = (files: File[]) => {
    if (importing || elsewhere) return;
    if (signInFirst) return askForSignIn();
    void run(droppedFile(files));
  };

  const shownProgress = progress.count ?? (elsewhere && { done: elsewhere.done, total: elsewhere.total });
  return { importing: importing || elsewhere !== null, error, result, counts, progress: shownProgress, start, drop };
}
