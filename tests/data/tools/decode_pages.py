#!/usr/bin/env python3
"""Independent reader of the AES-128 page format, for checking files that the game writes.

Usage: decode_pages.py IN OUT   (passphrase in the environment variable PAGE_PASSPHRASE)
Writes the deciphered pages to OUT (a plain database file) and prints the page size.
Uses only hashlib and the openssl command line; shares no code with the library.
"""
import hashlib
import os
import struct
import subprocess
import sys

PAD = bytes.fromhex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A")


def md5(b):
    return hashlib.md5(b).digest()


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255
        s[i], s[j] = s[j], s[i]
    i = j = 0
    out = bytearray()
    for c in data:
        i = (i + 1) & 255
        j = (j + s[i]) & 255
        s[i], s[j] = s[j], s[i]
        out.append(c ^ s[(s[i] + s[j]) & 255])
    return bytes(out)


def file_key(passphrase):
    user = (passphrase + PAD)[:32]
    owner = PAD
    d = md5(owner)
    for _ in range(50):
        d = md5(d)
    mixed = user
    for i in range(20):
        mixed = rc4(bytes(x ^ i for x in d), mixed)
    d = md5(user + mixed)
    for _ in range(50):
        d = md5(d)
    return d


def page_key(key, page):
    return md5(key + struct.pack("<I", page) + b"sAlT")


def page_iv(page):
    z = page + 1
    seed = b""
    for _ in range(4):
        q = z // 52774
        z = 40692 * (z - 52774 * q) - 3791 * q
        if z < 0:
            z += 2147483399
        seed += struct.pack("<I", z & 0xFFFFFFFF)
    return md5(seed)


def aes_cbc_decrypt(key, iv, data):
    r = subprocess.run(["openssl", "enc", "-d", "-aes-128-cbc", "-nopad", "-K", key.hex(), "-iv", iv.hex()],
                       input=data, capture_output=True, check=True)
    return r.stdout


def main():
    src, dst = sys.argv[1], sys.argv[2]
    key = file_key(os.environ["PAGE_PASSPHRASE"].encode())
    data = open(src, "rb").read()
    head = aes_cbc_decrypt(page_key(key, 1), page_iv(1), data[:32])
    if head[:16] != b"SQLite format 3\0":
        print("not a database under this key", file=sys.stderr)
        sys.exit(2)
    size = (head[16] << 8) | (head[17] << 16)
    out = bytearray()
    for n in range(len(data) // size):
        out += aes_cbc_decrypt(page_key(key, n + 1), page_iv(n + 1), data[n * size:(n + 1) * size])
    open(dst, "wb").write(out)
    print(size)


if __name__ == "__main__":
    main()
