#!/usr/bin/env python3
"""Packs data/ for the browser build: one file per pack, and a listing.

    tools/pack_web_data.py data build-web

writes build-web/data-<pack>.bin and build-web/data-packs.json. The page
downloads the sounds and only the pictures of the resolution the canvas needs
("pictures-1", "-2", "-4": the plain, "-hd" and "-hd2" files), and unpacks each
pack into the file system where the game looks for data/. The listing says,
per pack, its file, its size and each member's path, offset and size.
"""
import json
import os
import sys


def pack_of(name):
    if name.endswith(('.wav', '.ogg')):
        return 'sounds'
    if name.endswith('-hd2.png'):
        return 'pictures-4'
    if name.endswith('-hd.png'):
        return 'pictures-2'
    if name.endswith('.png'):
        return 'pictures-1'
    return None


def main(source, target):
    members = {}
    for folder, _, files in os.walk(source):
        for file in sorted(files):
            path = os.path.relpath(os.path.join(folder, file), source)
            pack = pack_of(path)
            if pack:
                members.setdefault(pack, []).append(path)
    listing = {}
    for pack, paths in sorted(members.items()):
        blob_name = 'data-%s.bin' % pack
        entries, offset = [], 0
        with open(os.path.join(target, blob_name), 'wb') as blob:
            for path in sorted(paths):
                with open(os.path.join(source, path), 'rb') as member:
                    content = member.read()
                blob.write(content)
                entries.append([path, offset, len(content)])
                offset += len(content)
        listing[pack] = {'file': blob_name, 'bytes': offset, 'files': entries}
    with open(os.path.join(target, 'data-packs.json'), 'w') as out:
        json.dump(listing, out, indent=1)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
