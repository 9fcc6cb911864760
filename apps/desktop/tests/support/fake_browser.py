#!/usr/bin/env python3
"""The default browser of a test's XDG profile: it receives the sign-in address the program
opens and plays a user's browser in the way MIREVAST_FAKE_BROWSER names:

  follow     loads the address and follows its redirect to the loopback listener
  favicon    asks the listener for /favicon.ico first (the only request it gets)
  idle       connects to the listener and sends nothing
  close      connects to the listener and closes at once
  bad_utf8   sends a request line that is not UTF-8
  never      does nothing

Each address it was given is appended to MIREVAST_FAKE_BROWSER_LOG, one per line."""

import os
import socket
import sys
import time
import urllib.parse
import urllib.request


class NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args, **kwargs):
        return None


def listener_of(address):
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(address).query)
    redirect = urllib.parse.urlsplit(query["redirect_uri"][0])
    return redirect.hostname, redirect.port


def send_line(host, port, line):
    with socket.create_connection((host, port), timeout=15) as connection:
        connection.sendall(line)
        connection.shutdown(socket.SHUT_WR)
        while connection.recv(4096):
            pass


def follow(address):
    opener = urllib.request.build_opener(NoRedirect)
    try:
        opener.open(address, timeout=15)
        return
    except urllib.error.HTTPError as answer:
        location = answer.headers.get("Location")
    target = urllib.parse.urlsplit(location)
    path = target.path + ("?" + target.query if target.query else "")
    send_line(target.hostname, target.port,
              ("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").encode())


def main():
    address = sys.argv[1]
    log = os.environ.get("MIREVAST_FAKE_BROWSER_LOG")
    if log:
        with open(log, "a", encoding="utf-8") as out:
            out.write(address + "\n")
    mode = os.environ.get("MIREVAST_FAKE_BROWSER", "follow")
    if mode == "never":
        return
    if mode == "follow":
        follow(address)
        return
    host, port = listener_of(address)
    if mode == "favicon":
        send_line(host, port, b"GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
    elif mode == "bad_utf8":
        send_line(host, port, b"GET /callback?code=\xff\xfe HTTP/1.1\r\n\r\n")
    elif mode == "idle":
        with socket.create_connection((host, port), timeout=15):
            time.sleep(12)
    elif mode == "close":
        socket.create_connection((host, port), timeout=15).close()


main()
