#!/usr/bin/env python3
"""Writes the site's service worker (sw.js) from sw.js.in: the build's id and
every file of the site with its SHA-256, so that the worker keeps one whole
build per cache and refuses a file of any other build.
   stamp_site.py SITE_DIR"""
import hashlib
import json
import sys
from pathlib import Path

WORKER = 'sw.js'


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    site = Path(sys.argv[1])
    files = {}
    for path in sorted(site.rglob('*')):
        name = path.relative_to(site).as_posix()
        if path.is_file() and name != WORKER:
            files[name] = hashlib.sha256(path.read_bytes()).hexdigest()
    listing = ''.join(f'{name} {digest}\n' for name, digest in files.items())
    build = hashlib.sha256(listing.encode()).hexdigest()[:16]
    template = (Path(__file__).parent / 'sw.js.in').read_text()
    text = template.replace('@BUILD@', build).replace('@FILES@', json.dumps(files, indent=1))
    target = site / WORKER
    if not target.exists() or target.read_text() != text:
        target.write_text(text)
    print(f'stamp_site: build {build}, {len(files)} files')


if __name__ == '__main__':
    main()
