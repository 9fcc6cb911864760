(() => {
  // What stands wrong on the chat page: the orb reaching out of its column or under the open
  // history, and anything over the send button at either end of the page's scroll (leaving it
  // at the end). One expression, evaluated by the browser test and by the window test alike.
  const orb = document.querySelector(".mv-chat__orb .mv-orb");
  const column = document.querySelector(".mv-chat__centre");
  const send = document.querySelector(".mv-chat-input button[type=submit]");
  const main = document.querySelector(".mv-main");
  if (!orb || !column || !send || !main) return ["no chat page"];
  const faults = [];
  const box = orb.getBoundingClientRect();
  const room = column.getBoundingClientRect();
  // Half a pixel for boxes that end on fractions.
  if (box.left < room.left - 0.5 || box.right > room.right + 0.5) faults.push("orb out of its column");
  const history = document.querySelector(".mv-chat__history")?.getBoundingClientRect();
  if (history && box.right > history.left && box.left < history.right && box.bottom > history.top && box.top < history.bottom) {
    faults.push("orb under the history");
  }
  // The centre and, a pixel inside, the corners: what the pointer finds there is the button, a
  // part of it, or (where it lets the pointer through, rounded or disabled) a box around it.
  const coveredBy = () => {
    const button = send.getBoundingClientRect();
    const points = [
      [button.left + button.width / 2, button.top + button.height / 2],
      [button.left + 1, button.top + 1],
      [button.right - 1, button.top + 1],
      [button.left + 1, button.bottom - 1],
      [button.right - 1, button.bottom - 1],
    ];
    for (const [x, y] of points) {
      const found = document.elementFromPoint(x, y);
      if (!found) return "the window's edge";
      if (!send.contains(found) && !found.contains(send)) return found.getAttribute("class") || found.tagName;
    }
    return null;
  };
  for (const [end, top] of Object.entries({ start: 0, end: main.scrollHeight })) {
    main.scrollTop = top;
    const cover = coveredBy();
    if (cover) faults.push(`send button under ${cover} at the page's ${end}`);
  }
  return faults;
})()
