// What a German reader would stumble over on the page: machine keys, codes, ISO dates, the
// other platform's name, English words, media types, the program's inner names and paths,
// "Sie" where the page says "du", and "1" before a plural. Reads every visible text,
// placeholder, title and accessible label; answers one line per finding, "<kind>: <text>".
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
  // Sentences the product's own definition words with "Sie"; each stands as it is given there.
  const givenPoliteTexts = [
    "Was an Ihren Zielen messbar ist — und getrennt davon, was sich daraus als nächster Schritt ergibt. Entscheiden tun Sie.",
    "Über Ziele und offene Rechnungen hinweg, nach dem Betrag, um den es in Ihren Daten geht.",
    "Entscheiden Sie unten beim Ziel.",
    "haben Sie abgelehnt; sie kommen wieder, wenn sich der Betrag ändert.",
    "Von Ihnen übernommen am",
    "(Ihre Worte)",
    "Sie haben das am",
    "Was Sie hier hinterlegen, bleibt auf diesem Gerät und kann im Chat gefunden werden.",
    "In Ihren Dokumenten kommt dieses Wort nicht vor:",
    "In Ihren Dokumenten kommen diese Wörter nicht vor:",
    "Was MIREVAST an Ihnen bemerkt, erscheint hier zuerst als Vermutung — und wird erst verwendet, wenn es sich wiederholt hat oder Sie es bestätigen.",
    "Sobald Sie etwas übergeben, erscheint es hier als Punkt.",
    "Dateien bleiben im Projektordner Ihres Kontos — Pfade, die herausführen, werden abgelehnt.",
    "Legen Sie oben eines an.",
    "Kontakt: So erreichen Sie uns",
    "Auf diesem Gerät und in Ihrem Cloud-Konto.",
    "Was Sie auf einem anderen Gerät gesagt haben, ist erst hier, wenn Sie es übernehmen.",
    "Ihre Anmeldung bleibt bestehen.",
  ];
  // Products whose names join words without a blank, as they write them.
  const joinedNames = new Set(["iCloud", "iCal", "eBay", "CalDAV", "WebGL", "OpenAI"]);
  // The folders of the program's data folder, as a stored path begins.
  const dataFolders = ["sources", "exports", "invoices", "bank_imports", "uploads"];
  // Nouns that follow a count only in the plural.
  const plurals = ["Einträge", "Dateien", "Dokumente", "Abschnitte", "Zeilen", "Auszüge", "Termine", "Punkte", "Abos", "Rechnungen", "Kontakte", "Originale", "Fassungen", "Duplikate", "Ziele", "Aufgaben", "Erinnerungen"];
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
    "Build",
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
    for (const m of checked.matchAll(/\b(?:application|text|image|audio|video|font|inode)\/[a-z0-9][a-z0-9.+-]*/g)) add("media type", m[0]);
    for (const m of checked.matchAll(/\bmirevast-[a-z+]+/g)) add("inner name", m[0]);
    for (const m of checked.matchAll(new RegExp(`(?:^|[\\s(„"])((?:${dataFolders.join("|")})/\\S+)`, "g"))) add("inner path", m[1]);
    // A machine's tag, as in "chat:autonomous" (an address's "https:" is followed by "//").
    for (const m of checked.matchAll(/\b[a-z]+:[a-z][a-z_]*\b/g)) add("tag", m[0]);
    // A name as code writes it: "appKey", or "EndpointID" with its capitals run together.
    for (const m of checked.matchAll(/\b(?:[a-z]+[A-Z][A-Za-z0-9]*|[A-Z][a-z]+(?:[A-Z][a-z]+)*[A-Z]{2,})\b/g)) {
      if (!joinedNames.has(m[0]) && !allowed.has(m[0])) add("identifier", m[0]);
    }
    const plain = givenPoliteTexts.reduce((rest, given) => rest.replaceAll(given, " "), checked);
    // "Sie" and "Ihr…" inside a sentence speak to the reader formally; at its start "Sie" may
    // be "they".
    for (const m of plain.matchAll(/(?<![.!?:—]\s|^)\b(?:Sie|Ihnen|Ihre?[mnrs]?)\b/g)) add("Sie", m[0]);
    for (const m of checked.matchAll(new RegExp(`(?<![\\d,.])\\b1 (?:${plurals.join("|")})\\b`, "g"))) add("plural after one", m[0]);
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
