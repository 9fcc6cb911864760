#!/usr/bin/python3
"""Independent reader of the backup format: derives the key with Argon2id, opens AES-256-GCM,
writes the plain database and prints its integrity and per-table row counts as JSON.

usage: backup_decode.py BACKUP PASSPHRASE OUT_DB
"""
import json
import sqlite3
import sys

from argon2.low_level import Type, hash_secret_raw
from cryptography.hazmat.primitives.ciphers.aead import AESGCM


def main():
    backup, passphrase, out = sys.argv[1], sys.argv[2], sys.argv[3]
    data = open(backup, "rb").read()
    if data[:8] != b"MRVSBAK1":
        sys.exit("bad magic")
    salt, nonce, sealed = data[8:24], data[24:36], data[36:]
    key = hash_secret_raw(passphrase.encode("utf-8"), salt, time_cost=2, memory_cost=19456,
                          parallelism=1, hash_len=32, type=Type.ID, version=19)
    plain = AESGCM(key).decrypt(nonce, sealed, None)
    with open(out, "wb") as f:
        f.write(plain)
    db = sqlite3.connect(out)
    tables = [r[0] for r in db.execute(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%'"
        " ORDER BY name")]
    counts = {}
    for t in tables:
        try:
            counts[t] = db.execute('SELECT COUNT(*) FROM "%s"' % t.replace('"', '""')).fetchone()[0]
        except sqlite3.DatabaseError:
            pass  # shadow tables of virtual tables that need the module
    print(json.dumps({"plain_size": len(plain),
                      "integrity": db.execute("PRAGMA integrity_check").fetchone()[0],
                      "counts": counts}))


main()
