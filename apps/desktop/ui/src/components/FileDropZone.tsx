import { useState, type DragEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { classNames } from "./classNames";

const carriesFiles = (event: DragEvent) => event.dataTransfer.types.includes("Files");

// Takes files dragged from the desktop onto an area, shown by its highlight while they hover.
// Drags that carry no files (a selected text, a link) pass through to the page untouched.
export function useFileDrop(onFiles: (files: File[]) => void) {
  const [dragging, setDragging] = useState(false);
  const handlers = {
    onDragOver: (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = "copy";
      setDragging(true);
    },
    // Leaving for one of the area's own children is no leaving.
    onDragLeave: (event: DragEvent) => {
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDragging(false);
    },
    onDrop: (event: DragEvent) => {
      if (!carriesFiles(event)) return;
      event.preventDefault();
      setDragging(false);
      const files = [...event.dataTransfer.files];
      if (files.length > 0) onFiles(files);
    },
  };
  return { dragging, handlers };
}

// An area that files can be dropped on: the same highlight and text wherever files are taken.
// The files go the way a chosen file goes, so the same size bound and refusals hold.
export function FileDropZone({ className, onFiles, children }: { className?: string; onFiles: (files: File[]) => void; children: ReactNode }) {
  const { t } = useTranslation("shell");
  const { dragging, handlers } = useFileDrop(onFiles);
  return (
    <div className={classNames("mv-drop-zone", className, dragging && "mv-drop-zone--dragging")} {...handlers}>
      {dragging && (
        <div className="mv-drop-zone__overlay" aria-hidden="true">
          <span>{t("fileDrop.release")}</span>
        </div>
      )}
      {children}
    </div>
  );
}

// The line under a control that says files may be dropped there too.
export function FileDropHint({ className }: { className?: string }) {
  const { t } = useTranslation("shell");
  return <p className={classNames("mv-drop-zone__hint", className)}>{t("fileDrop.hint")}</p>;
}
