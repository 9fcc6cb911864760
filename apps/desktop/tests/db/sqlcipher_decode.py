#!/usr/bin/python3
"""Checks an encrypted database file independently of the C++ codec.

Usage: sqlcipher_decode.py FILE HEXKEY [JOURNAL]

Every page's HMAC-SHA512 is verified under the raw 32-byte key, and page 1 is decrypted and
must hold a valid SQLite header (4096-byte pages, 80 reserved bytes). With JOURNAL, the file's
rollback journal must hold at least one record, and every record an encrypted page image that
authenticates under its page number and a checksum taken over those encrypted bytes. Exit
status 0 when everything passes, 1 with a message when it does not.
"""

import sys

from cryptography.hazmat.primitives import hashes, hmac
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

PAGE_SIZE = 4096
RESERVE = 80
SALT_SIZE = 16
IV_SIZE = 16
JOURNAL_MAGIC = bytes.fromhex("d9d505f920a163d7")
RECORD_SIZE = 4 + PAGE_SIZE + 4


def hmac_key_for(key, salt):
    mask = bytes(b ^ 0x3A for b in salt)
    kdf = PBKDF2HMAC(algorithm=hashes.SHA512(), length=32, salt=mask, iterations=2)
    return kdf.derive(key)


def check_page(hmac_key, page, pgno):
    start = SALT_SIZE if pgno == 1 else 0
    usable = PAGE_SIZE - RESERVE
    mac = hmac.HMAC(hmac_key, hashes.SHA512())
    mac.update(page[start:usable + IV_SIZE])
    mac.update(pgno.to_bytes(4, "little"))
    mac.verify(page[usable + IV_SIZE:])


def decrypt_page_one(key, page):
    usable = PAGE_SIZE - RESERVE
    iv = page[usable:usable + IV_SIZE]
    decryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).decryptor()
    return b"SQLite format 3\0" + decryptor.update(page[SALT_SIZE:usable]) + decryptor.finalize()


def field(data, at):
    return int.from_bytes(data[at:at + 4], "big")


def journal_records(journal):
    """(nonce, page number, image, checksum) of every record, header by header."""
    sector = field(journal, 20)
    if sector < 32:
        return
    header = 0
    while header + sector <= len(journal):
        count, nonce = field(journal, header + 8), field(journal, header + 12)
        first = header + sector
        # A count of 0 (not yet synced) or of all ones (safe-append device) runs to the end.
        if count in (0, 0xFFFFFFFF) and journal[first:first + 8] != JOURNAL_MAGIC:
            count = (len(journal) - first) // RECORD_SIZE
        for at in range(first, first + count * RECORD_SIZE, RECORD_SIZE):
            yield nonce, field(journal, at), journal[at + 4:at + 4 + PAGE_SIZE], field(
                journal, at + 4 + PAGE_SIZE)
        header = -(-(first + count * RECORD_SIZE) // sector) * sector


def sampled_checksum(nonce, image):
    return (nonce + sum(image[at] for at in range(PAGE_SIZE - 200, 0, -200))) & 0xFFFFFFFF


def check_journal(hmac_key, journal):
    records = 0
    for nonce, pgno, image, checksum in journal_records(journal):
        records += 1
        try:
            check_page(hmac_key, image, pgno)
        except Exception:
            return f"HMAC check failed on the journal image of page {pgno}"
        if checksum != sampled_checksum(nonce, image):
            return f"journal checksum of page {pgno} is not over the encrypted image"
    return None if records else "the journal holds no record"


def main(path, hex_key, journal_path=None):
    key = bytes.fromhex(hex_key)
    data = open(path, "rb").read()
    if not data or len(data) % PAGE_SIZE:
        return f"size {len(data)} is not a multiple of {PAGE_SIZE}"
    salt = data[:SALT_SIZE]
    hmac_key = hmac_key_for(key, salt)
    for index in range(len(data) // PAGE_SIZE):
        page = data[index * PAGE_SIZE:(index + 1) * PAGE_SIZE]
        try:
            check_page(hmac_key, page, index + 1)
        except Exception:
            return f"HMAC check failed on page {index + 1}"
    header = decrypt_page_one(key, data[:PAGE_SIZE])
    page_size = int.from_bytes(header[16:18], "big")
    if page_size != PAGE_SIZE or header[20] != RESERVE or header[21:24] != bytes([64, 32, 32]):
        return f"bad header: page size {page_size}, reserved {header[20]}"
    if journal_path:
        return check_journal(hmac_key, open(journal_path, "rb").read())
    return None


if __name__ == "__main__":
    failure = main(*sys.argv[1:4])
    if failure:
        print(failure)
        sys.exit(1)
    print("ok")
