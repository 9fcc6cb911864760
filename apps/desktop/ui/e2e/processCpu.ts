import { readdirSync, readFileSync } from "node:fs";

// CPU seconds used so far by the renderer processes (or those of another `type`, such as
// "gpu-process") below `rootPid` (the browser this test started), read from /proc: other
// engineers' browsers on the machine are not counted.
export function rendererCpuSeconds(rootPid: number = process.pid, type = "renderer"): number {
  const parents = new Map<number, number>();
  const ticks = new Map<number, number>();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // The process ended meanwhile.
    }
  }
  const below = (pid: number): boolean => {
    for (let at = parents.get(pid); at !== undefined && at > 1; at = parents.get(at)) if (at === rootPid) return true;
    return false;
  };
  let total = 0;
  for (const [pid, used] of ticks) {
    if (!below(pid)) continue;
    try {
      if (readFileSync(`/proc/${pid}/cmdline`, "utf8").includes(`--type=${type}`)) total += used;
    } catch {
      // The process ended meanwhile.
    }
  }
  return total / 100;
}
