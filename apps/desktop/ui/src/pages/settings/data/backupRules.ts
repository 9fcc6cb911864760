export const minimumBackupPasswordLength = 8;
export const backupExtension = "mrvs";

export const isBackupPasswordLongEnough = (password: string) =>
  Array.from(password).length >= minimumBackupPasswordLength;

// "mirevast-backup-" + today in UTC + ".mrvs".
export function defaultBackupName(now: Date = new Date()): string {
  return `mirevast-backup-${now.toISOString().slice(0, 10)}.${backupExtension}`;
}
