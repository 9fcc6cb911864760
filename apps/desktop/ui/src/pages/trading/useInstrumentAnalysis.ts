import { useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage, shownError, type ShownError } from "../../client/errors";
import { pickedFileArguments, pickFile } from "../../components/fileDialogs";
import { bumpDomains } from "../../refresh/domainStore";
import { tradingApi } from "./tradingApi";
import type { InstrumentAnalysis, Timeframe } from "./tradingTypes";

type Busy = "importing" | "analysing" | null;

// What the last import came to: its count, or why it failed.
export type ImportNote = { text: string; failed: false } | (ShownError & { failed: true });

// Candles imported from a CSV file and the market pressure read from them, for one instrument
// on one timeframe; one action at a time. When candles can only go to the cloud account
// (`signInFirst`), no file is chosen: the view asks for the sign-in.
export function useInstrumentAnalysis(cloud: boolean, signInFirst: boolean, instrument: string, timeframe: Timeframe) {
  const { t } = useTranslation("trading");
  const [analysis, setAnalysis] = useState<InstrumentAnalysis | null>(null);
  const [busy, setBusy] = useState<Busy>(null);
  const [importNote, setImportNote] = useState<ImportNote | null>(null);
  const [analysisError, setAnalysisError] = useState<string | null>(null);

  const importCsv = async () => {
    if (signInFirst) {
      setImportNote({ text: t("analysis.signIn"), signIn: true, failed: true });
      return;
    }
    const picked = await pickFile({ filters: [{ name: t("analysis.fileFilter"), extensions: ["csv"] }] });
    if (!picked) return;
    setBusy("importing");
    setImportNote(null);
    try {
      const source = await pickedFileArguments(picked, "sourcePath");
      const { candlesImported } = await tradingApi.importCsv(cloud, instrument, timeframe, source);
      setImportNote({ text: t("analysis.imported", { count: candlesImported }), failed: false });
      bumpDomains(["trading"]);
    } catch (failure) {
      setImportNote({ ...shownError(failure), failed: true });
    } finally {
      setBusy(null);
    }
  };

  const analyse = async () => {
    setBusy("analysing");
    setAnalysis(null);
    setAnalysisError(null);
    try {
      setAnalysis(await tradingApi.analyze(cloud, instrument, timeframe));
      bumpDomains(["trading"]);
    } catch (failure) {
      setAnalysisError(errorMessage(failure));
    } finally {
      setBusy(null);
    }
  };

  return { analysis, busy, importNote, analysisError, importCsv, analyse };
}

export type AnalysisView = ReturnType<typeof useInstrumentAnalysis>;
