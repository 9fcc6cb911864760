#!/usr/bin/env python3
"""The passages Xapian with its German stemmer finds for each query, for comparison.

Reads a file of passages (one JSON object a line: "id", "text", "context") and a file of
queries (one a line), indexes the passages in an in-memory database with the German stemmer
and prints, one JSON list a line, the ids of the best LIMIT passages of each query (4, or the
third argument). The query is parsed as Xapian's query parser does by default (any of the
words, best first) with every word stemmed.
"""
import json
import sys

import xapian

LIMIT = 4


def main(passages_path, queries_path, limit=LIMIT):
    db = xapian.WritableDatabase('', xapian.DB_BACKEND_INMEMORY)
    indexer = xapian.TermGenerator()
    stemmer = xapian.Stem("german")
    indexer.set_stemmer(stemmer)
    ids = []
    with open(passages_path, encoding="utf-8") as passages:
        for line in passages:
            passage = json.loads(line)
            doc = xapian.Document()
            indexer.set_document(doc)
            indexer.index_text(passage["text"])
            indexer.increase_termpos()
            indexer.index_text(passage["context"])
            db.add_document(doc)
            ids.append(passage["id"])
    parser = xapian.QueryParser()
    parser.set_stemmer(stemmer)
    parser.set_stemming_strategy(xapian.QueryParser.STEM_ALL_Z)
    parser.set_database(db)
    enquire = xapian.Enquire(db)
    with open(queries_path, encoding="utf-8") as queries:
        for line in queries:
            text = line.rstrip("\n")
            found = []
            if text:
                enquire.set_query(parser.parse_query(text))
                found = [ids[match.docid - 1] for match in enquire.get_mset(0, limit)]
            print(json.dumps(found))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], *(int(arg) for arg in sys.argv[3:4]))
