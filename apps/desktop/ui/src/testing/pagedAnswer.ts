// A fake list command that answers the window it is asked for, as the back end does.
export function pagedAnswer<T>(rows: readonly T[] | (() => readonly T[])) {
  return (args: Record<string, unknown>) => {
    const all = typeof rows === "function" ? rows() : rows;
    const offset = Number(args.offset ?? 0);
    const limit = Number(args.limit ?? all.length);
    return { items: all.slice(offset, offset + limit), total: all.length, offset, limit };
  };
}
