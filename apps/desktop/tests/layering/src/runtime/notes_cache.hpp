// Wrong: only the notes domain includes this runtime file; it belongs in domains/notes/.
