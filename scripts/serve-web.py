#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Serves the browser's release (build-web/) on this machine alone, as a static host that sends
precompressed files does (nginx's gzip_static and brotli_static, Caddy's precompressed): a file
that has a brotli or gzip copy beside it goes out as that copy, where the browser takes it, with
the file's own type. Python's standard library only.

    scripts/serve-web.py [FOLDER] [--port PORT]     FOLDER: build-web by default; PORT: 8000
"""

import argparse
import email.utils
import functools
import http.server
import os

# The copies a browser may take, best first, by the name of their coding.
CODINGS = (("br", ".br"), ("gzip", ".gz"))


class PrecompressedFiles(http.server.SimpleHTTPRequestHandler):
    """A folder's files, each as its best copy that the request accepts; quiet unless told."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".html": "text/html; charset=utf-8",
                      ".webmanifest": "application/manifest+json"}
    verbose = False

    def accepted(self):
        header = self.headers.get("Accept-Encoding", "")
        codings = {part.split(";")[0].strip().lower() for part in header.split(",")}
        return [(coding, suffix) for coding, suffix in CODINGS if coding in codings]

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()  # the folder's address with its slash, as the base does
        for coding, suffix in self.accepted():
            if os.path.isfile(path + suffix) and os.path.isfile(path):
                return self.send_copy(path, path + suffix, coding)
        return super().send_head()

    def send_copy(self, path, copy, coding):
        if self.unchanged_since_asked(copy):
            self.send_response(304)  # the browser's copy is this one, as the base says of a file
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        stream = open(copy, "rb")
        try:
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", coding)
            self.send_header("Content-Length", str(os.fstat(stream.fileno()).st_size))
            self.send_header("Last-Modified", self.date_time_string(os.stat(copy).st_mtime))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return stream
        except BaseException:
            stream.close()
            raise

    def unchanged_since_asked(self, copy):
        """Whether the request's If-Modified-Since is as late as the copy's time."""
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            asked = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return asked.timestamp() >= int(os.stat(copy).st_mtime)

    def end_headers(self):
        # Asked again at each visit, so that a new build is seen at once.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        if self.verbose:
            super().log_message(*args)


def server(folder, port=0, verbose=False):
    """A server of folder on 127.0.0.1 at port (0: any free one), not yet serving."""
    handler = functools.partial(type("Handler", (PrecompressedFiles,), {"verbose": verbose}),
                                directory=folder)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    parser = argparse.ArgumentParser(description="Serves Zarno's page on this machine.")
    parser.add_argument("folder", nargs="?", default="build-web")
    parser.add_argument("--port", type=int, default=8000)
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.folder, "index.html")):
        parser.error(f"{options.folder} holds no page: build it first (scripts/web.sh)")
    with server(options.folder, options.port, verbose=True) as running:
        print(f"Zarno: http://127.0.0.1:{running.server_address[1]}/ (Ctrl+C ends)", flush=True)
        try:
            running.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
