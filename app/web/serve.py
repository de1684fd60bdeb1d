#!/usr/bin/env python3
"""Serves the web build (`make serve`): static files from one folder, gzip-compressed when the
browser accepts it, on 127.0.0.1 unless --host says otherwise (a phone on the local network
needs --host 0.0.0.0; see the README for the secure-context note). --cert/--key serve https.

- The page, the service worker and the manifest are served with `no-cache`, so a new build is
  seen on the next load; the versioned files under v/<build>/ never change and are cached.
- Files are compressed once per change (gzip -9) and kept in memory.
- Only files inside the folder are served; anything else is a 404.
- With --port 0 a free port is chosen; the first line printed names the address.
"""
import argparse
import gzip
import http.server
import os
import ssl
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".css": "text/css",
}
# Already compressed, or too small to gain anything.
NO_GZIP = {".png"}


class Compressed:
    """gzip -9 of each file, made on first request and again when the file changes."""

    def __init__(self):
        self._lock = threading.Lock()
        self._cache = {}

    def get(self, path, stat):
        key = (stat.st_mtime_ns, stat.st_size)
        with self._lock:
            hit = self._cache.get(path)
            if hit and hit[0] == key:
                return hit[1]
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), compresslevel=9, mtime=0)
        with self._lock:
            self._cache[path] = (key, body)
        return body


def make_handler(root, compressed, quiet):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            if not quiet:
                sys.stderr.write("%s %s\n" % (self.log_date_time_string(), fmt % args))

        def do_HEAD(self):
            self._serve(head=True)

        def do_GET(self):
            self._serve(head=False)

        def _resolve(self):
            raw = self.path.split("?", 1)[0].split("#", 1)[0]
            rel = os.path.normpath(http.server.urllib.parse.unquote(raw)).lstrip("/\\")
            if rel in ("", "."):
                rel = "index.html"
            full = os.path.realpath(os.path.join(root, rel))
            if not full.startswith(root + os.sep) or not os.path.isfile(full):
                return None
            return full

        def _serve(self, head):
            full = self._resolve()
            if full is None:
                self.send_error(404)
                return
            ext = os.path.splitext(full)[1]
            stat = os.stat(full)
            rel = os.path.relpath(full, root)
            gz = ext not in NO_GZIP and "gzip" in self.headers.get("Accept-Encoding", "")
            if gz:
                body = compressed.get(full, stat)
            else:
                with open(full, "rb") as f:
                    body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
            self.send_header("Content-Length", str(len(body)))
            if gz:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            versioned = rel.startswith("v" + os.sep)
            self.send_header("Cache-Control", "public, max-age=31536000, immutable" if versioned else "no-cache")
            self.end_headers()
            if not head:
                self.wfile.write(body)

    return Handler


def main():
    parser = argparse.ArgumentParser(description="Serve the web build.")
    parser.add_argument("--dir", default="build/web", help="the web build folder (default build/web)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8000, help="port (default 8000; 0 picks a free one)")
    parser.add_argument("--quiet", action="store_true", help="no request log")
    parser.add_argument("--cert", help="serve https with this certificate (PEM); needs --key")
    parser.add_argument("--key", help="the certificate's private key (PEM)")
    args = parser.parse_args()
    root = os.path.realpath(args.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit("no web build in %s: run make web first" % root)
    server = http.server.ThreadingHTTPServer((args.host, args.port), make_handler(root, Compressed(), args.quiet))
    server.daemon_threads = True
    scheme = "http"
    if args.cert or args.key:
        if not (args.cert and args.key):
            sys.exit("--cert and --key go together")
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(args.cert, args.key)
        server.socket = tls.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    host, port = server.server_address[:2]
    print("serving %s on %s://%s:%d/" % (root, scheme, host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
