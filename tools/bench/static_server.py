"""A plain static file server for the first-load benchmark: Python's own http.server over a
folder of built files, with only what the same files need to be served the way the service
serves them: the brotli or gzip copy a request accepts, the page for addresses without a file
extension (a file of that name aside: the benchmark's canned /api/config), and the same caching
headers. Prints its port, then serves until it is ended.

Usage: python3 tools/bench/static_server.py FOLDER
"""
import http.server
import mimetypes
import os
import sys

COPIES = (("br", ".br"), ("gzip", ".gz"))
TYPES = {".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
         ".html": "text/html; charset=utf-8", ".webmanifest": "application/manifest+json",
         ".woff2": "font/woff2", ".woff": "font/woff", ".png": "image/png"}


def accepts(header, coding):
    for entry in header.split(","):
        name, *params = [part.strip() for part in entry.split(";")]
        if name.lower() == coding:
            weights = [float(p[2:]) for p in params if p.startswith("q=")]
            return not weights or weights[0] > 0
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.path.split("?", 1)[0]
        file = os.path.join(self.directory, path.lstrip("/"))
        # An address without a file extension is a page of the interface, unless a file has its name.
        if not os.path.isfile(file) and "." not in path.rsplit("/", 1)[-1]:
            file = os.path.join(self.directory, "index.html")
        if not os.path.isfile(file):
            self.send_error(404)
            return None
        chosen, encoding = file, None
        for coding, suffix in COPIES:
            if accepts(self.headers.get("Accept-Encoding", ""), coding) and os.path.isfile(file + suffix):
                chosen, encoding = file + suffix, coding
                break
        body = open(chosen, "rb")
        self.send_response(200)
        extension = os.path.splitext(file)[1]
        self.send_header("Content-Type", TYPES.get(extension) or mimetypes.guess_type(file)[0] or "application/octet-stream")
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if path.startswith("/assets/") else "no-cache")
        self.end_headers()
        return body


def main():
    folder = sys.argv[1]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), lambda *a: Handler(*a, directory=folder))
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
