#!/usr/bin/env python3
"""Packs data/ for the browser build: one file per pack, and a listing.

    tools/pack_web_data.py data build-web
    tools/pack_web_data.py --fingerprint data      # prints the data fingerprint

writes build-web/data-<pack>.bin and build-web/data-packs.json. The page
downloads the sounds and only the pictures of the resolution the canvas needs
("pictures-1", "-2", "-4": the plain, "-hd" and "-hd2" files), and unpacks each
pack into the file system where the game looks for data/. The listing says,
per pack, its file, its size and each member's path, offset and size, and
gives the whole folder's data fingerprint: the page holds only part of the
folder, yet its replays must carry the fingerprint the desktop computes.
"""
import json
import os
import struct
import sys

FNV_SEED = 1469598103934665603
FNV_PRIME = 1099511628211
MASK = (1 << 64) - 1
BLOCK = 1 << 16


def mix(digest, data):
    """MixIntoDigest (replay/replay_session.cpp): FNV-1a over 64-bit
    little-endian words, then the bytes that are left."""
    whole = len(data) // 8 * 8
    for (word,) in struct.iter_unpack('<Q', data[:whole]):
        digest = ((digest ^ word) * FNV_PRIME) & MASK
    for byte in data[whole:]:
        digest = ((digest ^ byte) * FNV_PRIME) & MASK
    return digest


def mix_folder(digest, folder, relative, depth):
    if depth > 8:
        return digest
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        rel = relative + b'/' + name if relative else name
        if os.path.isdir(path):
            digest = mix_folder(digest, path, rel, depth + 1)
        elif os.path.isfile(path):
            digest = mix(digest, rel + b'\0')
            digest = mix(digest, struct.pack('<q', os.path.getsize(path)))
            with open(path, 'rb') as member:
                for block in iter(lambda: member.read(BLOCK), b''):
                    digest = mix(digest, block)
    return digest


def data_fingerprint(folder):
    """DataFingerprint (replay/replay_session.cpp): the relative path, size
    and bytes of every regular file below folder, in name order."""
    folder = os.fsencode(folder)
    if not os.path.isdir(folder):
        return 0
    return mix_folder(FNV_SEED, folder, b'', 0)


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
    packs = {}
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
        packs[pack] = {'file': blob_name, 'bytes': offset, 'files': entries}
    listing = {'dataFingerprint': '%016x' % data_fingerprint(source), 'packs': packs}
    with open(os.path.join(target, 'data-packs.json'), 'w') as out:
        json.dump(listing, out, indent=1)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == '--fingerprint':
        print('%016x' % data_fingerprint(sys.argv[2]))
    else:
        main(sys.argv[1], sys.argv[2])
