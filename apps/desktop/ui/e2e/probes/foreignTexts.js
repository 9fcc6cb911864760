// What a German reader would stumble over on the page: machine keys, codes, ISO dates, the
// other platform's name and English words. Reads every visible text, placeholder, title and
// accessible label; answers one line per finding, "<kind>: <text>".
(() => {
  // The product's own labels and proper names; each entry says why it may stand.
  const allowed = new Set([
    // Module names the product gives in English.
    "Growth", "Payouts", "Commerce", "Banking", "Trading", "Networking", "Multi-Brain", "Chat", "Tools",
    // Words German uses as they are.
    "Score", "Leads", "Lead", "Shop", "Online", "Offline", "Backend", "Cloud", "Login", "Tray", "Push-to-Talk",
    "Wake", "Word", "Updates", "Update", "Admin", "Social", "Connections", "Webhook", "Token", "Feed", "Link",
    // Products, services and formats by their names.
    "Shopify", "Instagram", "TikTok", "TradingView", "Google", "Calendar", "Microsoft", "Outlook", "Apple",
    "iCloud", "CalDAV", "TimeTree", "Nextcloud", "Fastmail", "Finnhub", "Claude", "Ollama", "XRechnung",
    "Bash", "MIREVAST", "Mirevast", "Mira", "AI", "KI", "PDF", "CSV", "iCal", "ICS", "IBAN", "BIC", "MRR",
    // The payouts module's own word for one payout ("Payout hinzufügen").
    "Payout",
  ]);
  // Names the owner has to find or type elsewhere exactly as written: Meta's permission names
  // and product, and the variable the relay on the owner's own server is deployed with.
  const allowedNames = ["pages_show_list", "instagram_basic", "instagram_manage_insights", "business_management", "Facebook Login for Business", "MIREVAST_RELAY_ADMIN_KEY"];
  // Frequent English words that have no place in a German text.
  const english = new Set([
    "the", "and", "with", "not", "of", "to", "is", "are", "for", "your", "you", "this", "that", "from",
    "error", "failed", "failure", "loading", "save", "cancel", "settings", "unknown", "manual", "revenue",
    "payout", "refund", "source", "active", "expired", "connected", "disconnected", "none", "true", "false",
    "null", "undefined", "NaN", "today", "yesterday", "delete", "edit", "open", "close", "retry", "sign",
    "account", "goal", "goals", "custom", "memory", "documents", "banking", "invoices", "pending", "status",
    "medium", "high", "low", "read", "write", "success", "warning", "unavailable", "available",
  ]);
  // English words as a heading or label would write them, none of which German shares.
  const capitalised = new Set([
    "Revenue", "Refund", "Error", "Loading", "Settings", "Save", "Cancel", "Failed", "Unknown",
    "Manual", "Pending", "Expired", "Connected", "Disconnected", "Retry", "Delete", "Edit", "Today",
  ]);
  const findings = new Set();
  /** @param {string} text */
  const check = (text) => {
    const line = text.replace(/\s+/g, " ").trim();
    if (line === "") return;
    const checked = allowedNames.reduce((rest, name) => rest.replaceAll(name, " "), line);
    /** @param {string} kind @param {string} what */
    const add = (kind, what) => findings.add(`${kind}: ${what} — in „${line.slice(0, 120)}“`);
    for (const m of checked.matchAll(/\b[a-z][a-z0-9]*(?:_[a-z0-9]+)+\b/g)) add("snake_case", m[0]);
    for (const m of checked.matchAll(/\b[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+\b:?/g)) add("code", m[0]);
    for (const m of checked.matchAll(/\b\d{4}-\d{2}-\d{2}\b/g)) add("ISO date", m[0]);
    if (/\bWindows\b/.test(checked)) add("platform", "Windows");
    for (const m of checked.matchAll(/[A-Za-zÄÖÜäöüß][A-Za-zÄÖÜäöüß-]*/g)) {
      if (!allowed.has(m[0]) && (english.has(m[0]) || capitalised.has(m[0]))) add("English", m[0]);
    }
    // A decimal point between digits, as in "17.7%".
    for (const m of checked.matchAll(/\b\d+\.\d\s?%/g)) add("number", m[0]);
  };
  /** @param {Element} element */
  const visible = (element) => {
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    return box.width > 0 && box.height > 0 && style.visibility !== "hidden" && style.display !== "none";
  };
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (!parent || parent.closest("script, style, code, pre, textarea, .mv-message, [contenteditable]")) continue;
    if (visible(parent)) check(node.textContent ?? "");
  }
  for (const element of document.querySelectorAll("[placeholder], [title], [aria-label]")) {
    if (!visible(element)) continue;
    for (const name of ["placeholder", "title", "aria-label"]) {
      const value = element.getAttribute(name);
      if (value) check(value);
    }
  }
  return [...findings];
})();
