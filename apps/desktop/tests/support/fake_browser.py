#!/usr/bin/env python3
"""The default browser of a test's XDG profile: it receives the sign-in address the program
opens and plays a user's browser in the way MIREVAST_FAKE_BROWSER names:

  follow     loads the address and follows its redirect to the loopback listener
  favicon    asks the listener for /favicon.ico first (the only request it gets)
  idle       connects to the listener and sends nothing
  close      connects to the listener and closes at once
  bad_utf8   sends a request line that is not UTF-8
  never      does nothing

Each address it was given is appended to MIREVAST_FAKE_BROWSER_LOG, one per line. An https
address whose host and port MIREVAST_TEST_CONNECT_TO maps ("host:port:address:port") is reached
at the mapped address under its own name, trusting MIREVAST_TEST_CA_FILE, as the program reaches
its stand-ins."""

import http.client
import os
import socket
import ssl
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


def mapped_location(address):
    """The Location of a mapped https address's answer, or None when it is not mapped."""
    target = urllib.parse.urlsplit(address)
    mapping = os.environ.get("MIREVAST_TEST_CONNECT_TO", "").split(":")
    if target.scheme != "https" or len(mapping) != 4 or mapping[0] != target.hostname or \
            int(mapping[1]) != (target.port or 443):
        return None
    context = ssl.create_default_context(cafile=os.environ.get("MIREVAST_TEST_CA_FILE") or None)

    class Mapped(http.client.HTTPSConnection):
        def connect(self):
            raw = socket.create_connection((mapping[2], int(mapping[3])), self.timeout)
            self.sock = context.wrap_socket(raw, server_hostname=target.hostname)

    connection = Mapped(target.hostname, target.port or 443, timeout=15, context=context)
    connection.request("GET", target.path + ("?" + target.query if target.query else ""))
    return connection.getresponse().getheader("Location")


def follow(address):
    location = mapped_location(address)
    if location is None:
        location = unmapped_location(address)
    if location is None:
        return
    target = urllib.parse.urlsplit(location)
    path = target.path + ("?" + target.query if target.query else "")
    send_line(target.hostname, target.port,
              ("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").encode())


def unmapped_location(address):
    opener = urllib.request.build_opener(NoRedirect)
    try:
        opener.open(address, timeout=15)
        return None
    except urllib.error.HTTPError as answer:
        return answer.headers.get("Location")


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
