import { invoke } from "../../client/transport";
import type { CloudImportAnswer, LocalImportAnswer, StatementImport } from "./bankingTypes";

// The page's commands with their cloud twins; `cloud` is the twin rule's answer for the session.
export const bankingApi = {
  importLocal: (sourcePath: string) => invoke<LocalImportAnswer>("import_bank_statement", { sourcePath }),
  importCloud: (sourcePath: string) => invoke<CloudImportAnswer>("import_bank_statement_cloud", { sourcePath }),
  // A failed or empty cloud list is no list.
  imports: (cloud: boolean): Promise<StatementImport[]> =>
    cloud
      ? invoke<StatementImport[] | null>("list_cloud_bank_imports").then(
          (list) => list ?? [],
          () => [],
        )
      : invoke<StatementImport[]>("list_bank_imports"),
};
