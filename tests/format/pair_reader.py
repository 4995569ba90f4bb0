#!/usr/bin/env python3
"""An independent reader and writer of format 1 and format 2 pairs, written from docs/FORMAT.md
alone.

    pair_reader.py open PAYLOAD OUTPUT (--password P | --key-file FILE)
    pair_reader.py layout SIDECAR
    pair_reader.py seal INPUT OUTPUT_FOLDER (--password P | --key-file FILE) [--format 1|2]
                        [--compression Gzip|Bzip2|LZMA] [--checksum] [--chunk-size N]
                        [--kdf MEMORY_KIB,ITERATIONS,PARALLELISM]

`open` writes the content of PAYLOAD (`<name>.enc`, its sidecar beside it, either format) to
OUTPUT and exits 0, or prints why it cannot and exits 1. `layout` exits 0 when SIDECAR holds its
format's members in their order, written byte for byte by the writing rules. `seal` writes `<name>.enc` and
`<name>.enc.meta` for INPUT, in format 2 unless told otherwise (a format 2 password pair with
the default Argon2id settings unless `--kdf` gives others). Key files: `.key` holds the Base64
of a symmetric key; `.pem` an RSA private key (its public half wraps the file key when sealing).
"""
import argparse
import base64
import bz2
import gzip
import hmac
import json
import lzma
import os
import sys
from hashlib import pbkdf2_hmac, sha256

from argon2.low_level import Type, hash_secret_raw
from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.hkdf import HKDF

MEMBERS_UNDER_MAC = ["algorithm", "salt", "iv", "compression", "original_checksum",
                     "key_source", "format", "kdf", "chunk_size"]
OAEP = padding.OAEP(mgf=padding.MGF1(algorithm=hashes.SHA256()), algorithm=hashes.SHA256(),
                    label=None)


class Altered(Exception):
    pass


def hkdf(master, nonce, info):
    return HKDF(algorithm=hashes.SHA256(), length=32, salt=nonce, info=info).derive(master)


def file_keys(master, nonce):
    return (hkdf(master, nonce, b"orvane-2 payload"), hkdf(master, nonce, b"orvane-2 header"),
            hkdf(master, nonce, b"orvane-2 fingerprint"))


def argon2id(password, salt, kdf):
    return hash_secret_raw(password.encode("utf-8"), salt, time_cost=kdf["iterations"],
                           memory_cost=kdf["memory_kib"], parallelism=kdf["parallelism"],
                           hash_len=32, type=Type.ID, version=19)


def header_mac(header_key, sidecar):
    covered = {name: sidecar.get(name) for name in MEMBERS_UNDER_MAC}
    text = json.dumps(covered, separators=(",", ":"), ensure_ascii=True)
    return hmac.new(header_key, text.encode("ascii"), sha256).digest()


def chunk_nonce(index, last):
    return index.to_bytes(11, "big") + (b"\x01" if last else b"\x00")


def load_key_file(path):
    data = open(path, "rb").read()
    if path.endswith(".pem"):
        return serialization.load_pem_private_key(data, password=None)
    return base64.b64decode(data.strip())


def decompress(name, data):
    if name is None:
        return data
    return {"Gzip": gzip.decompress, "Bzip2": bz2.decompress, "LZMA": lzma.decompress}[name](data)


def compress(name, data):
    if name is None:
        return data
    return {"Gzip": gzip.compress, "Bzip2": bz2.compress,
            "LZMA": lambda d: lzma.compress(d, format=lzma.FORMAT_XZ)}[name](data)


def master_key(sidecar, password, key):
    if sidecar.get("key_source", "password") == "password":
        kdf = sidecar["kdf"]
        return argon2id(password, base64.b64decode(sidecar["salt"]), kdf)
    if isinstance(key, bytes):
        return key
    return key.decrypt(base64.b64decode(sidecar["salt"]), OAEP)


def format1_key(sidecar, password, key):
    source = sidecar.get("key_source", "password")
    if source == "password":
        return pbkdf2_hmac("sha256", password.encode("utf-8"), base64.b64decode(sidecar["salt"]),
                           480000, 32)
    if source != "file":
        raise SystemExit("no key source")
    if isinstance(key, bytes):
        if len(key) not in (16, 24, 32):
            raise SystemExit("a symmetric key is 16, 24 or 32 bytes")
        return key
    return key.decrypt(base64.b64decode(sidecar["salt"]), OAEP)


def open_format1(sidecar, payload_path, output_path, password, key):
    aead = AESGCM(format1_key(sidecar, password, key))
    payload = open(payload_path, "rb").read()
    try:
        sealed = aead.decrypt(base64.b64decode(sidecar["iv"]),
                              payload + base64.b64decode(sidecar["tag"]), None)
    except InvalidTag:
        raise Altered("tag")
    content = decompress(sidecar.get("compression"), sealed)
    checksum = sidecar.get("original_checksum")
    if checksum is not None and sha256(content).hexdigest() != checksum:
        raise SystemExit("fingerprint mismatch")
    with open(output_path, "wb") as out:
        out.write(content)


def seal_format1(input_path, output_folder, password, key, key_path, compression, checksum):
    content = open(input_path, "rb").read()
    if password is not None:
        salt = os.urandom(16)
        file_key = pbkdf2_hmac("sha256", password.encode("utf-8"), salt, 480000, 32)
        salt_text, key_source, key_path = base64.b64encode(salt).decode(), "password", None
    elif isinstance(key, bytes):
        file_key, salt_text, key_source = key, None, "file"
    else:
        file_key, key_source = os.urandom(32), "file"
        salt_text = base64.b64encode(key.public_key().encrypt(file_key, OAEP)).decode()
    nonce = os.urandom(12)
    sealed = AESGCM(file_key).encrypt(nonce, compress(compression, content), None)
    sidecar = {
        "algorithm": "AES-256-GCM",
        "salt": salt_text,
        "iv": base64.b64encode(nonce).decode(),
        "tag": base64.b64encode(sealed[-16:]).decode(),
        "compression": compression,
        "original_checksum": sha256(content).hexdigest() if checksum else None,
        "key_source": key_source,
        "key_path": key_path,
    }
    payload_path = os.path.join(output_folder, os.path.basename(input_path) + ".enc")
    with open(payload_path, "wb") as out:
        out.write(sealed[:-16])
    with open(payload_path + ".meta", "w") as out:
        out.write(json.dumps(sidecar, indent=4, ensure_ascii=True))


def open_pair(payload_path, output_path, password, key):
    sidecar = json.load(open(payload_path + ".meta"))
    if sidecar.get("format", 1) == 1:
        return open_format1(sidecar, payload_path, output_path, password, key)
    if sidecar["format"] != 2:
        raise SystemExit("unknown format")
    chunk_size = sidecar["chunk_size"]
    if not 4096 <= chunk_size <= 16777216:
        raise SystemExit("chunk size out of range")
    nonce = base64.b64decode(sidecar["iv"])
    payload_key, header_key, fingerprint_key = file_keys(master_key(sidecar, password, key), nonce)
    if not hmac.compare_digest(header_mac(header_key, sidecar), base64.b64decode(sidecar["tag"])):
        raise Altered("header MAC")
    payload = open(payload_path, "rb").read()
    stride = chunk_size + 16
    records = [payload[i:i + stride] for i in range(0, len(payload), stride)]
    if not records or len(records[-1]) < 16 or (len(records) > 1 and len(records[-1]) == 16):
        raise Altered("truncated")
    aead = AESGCM(payload_key)
    sealed = b""
    try:
        for index, record in enumerate(records):
            sealed += aead.decrypt(chunk_nonce(index, index == len(records) - 1), record, None)
    except InvalidTag:
        raise Altered("chunk tag")
    content = decompress(sidecar["compression"], sealed)
    if sidecar["original_checksum"] is not None:
        fingerprint = hmac.new(fingerprint_key, content, sha256).hexdigest()
        if fingerprint != sidecar["original_checksum"]:
            raise SystemExit("fingerprint mismatch")
    with open(output_path, "wb") as out:
        out.write(content)


def seal_pair(input_path, output_folder, password, key, key_path, compression, checksum,
              chunk_size, kdf_settings):
    content = open(input_path, "rb").read()
    nonce = os.urandom(16)
    if password is not None:
        salt = os.urandom(16)
        memory_kib, iterations, parallelism = kdf_settings
        kdf = {"name": "argon2id", "memory_kib": memory_kib, "iterations": iterations,
               "parallelism": parallelism}
        master = argon2id(password, salt, kdf)
        salt_text, key_source = base64.b64encode(salt).decode(), "password"
    elif isinstance(key, bytes):
        kdf, master, salt_text, key_source = None, key, None, "file"
    else:
        kdf, master, key_source = None, os.urandom(32), "file"
        salt_text = base64.b64encode(key.public_key().encrypt(master, OAEP)).decode()
    payload_key, header_key, fingerprint_key = file_keys(master, nonce)
    sidecar = {
        "algorithm": "AES-256-GCM",
        "salt": salt_text,
        "iv": base64.b64encode(nonce).decode(),
        "tag": None,
        "compression": compression,
        "original_checksum":
            hmac.new(fingerprint_key, content, sha256).hexdigest() if checksum else None,
        "key_source": key_source,
        "key_path": key_path,
        "format": 2,
        "kdf": kdf,
        "chunk_size": chunk_size,
    }
    sidecar["tag"] = base64.b64encode(header_mac(header_key, sidecar)).decode()
    data = compress(compression, content)
    chunks = [data[i:i + chunk_size] for i in range(0, len(data), chunk_size)] or [b""]
    aead = AESGCM(payload_key)
    payload_path = os.path.join(output_folder, os.path.basename(input_path) + ".enc")
    with open(payload_path, "wb") as out:
        for index, chunk in enumerate(chunks):
            out.write(aead.encrypt(chunk_nonce(index, index == len(chunks) - 1), chunk, None))
    with open(payload_path + ".meta", "w") as out:
        out.write(json.dumps(sidecar, indent=4, ensure_ascii=True))


FORMAT1_MEMBERS = ["algorithm", "salt", "iv", "tag", "compression", "original_checksum",
                   "key_source", "key_path"]
FORMAT2_MEMBERS = FORMAT1_MEMBERS + ["format", "kdf", "chunk_size"]


def check_layout(sidecar_path):
    raw = open(sidecar_path, "rb").read()
    sidecar = json.loads(raw)
    members = FORMAT1_MEMBERS if sidecar.get("format", 1) == 1 else FORMAT2_MEMBERS
    if list(sidecar) != members:
        raise Altered("members " + ", ".join(sidecar))
    if sidecar.get("kdf") is not None and list(sidecar["kdf"]) != ["name", "memory_kib",
                                                                    "iterations", "parallelism"]:
        raise Altered("kdf members " + ", ".join(sidecar["kdf"]))
    # Four blanks, one member a line, "name": value, ASCII with \uXXXX escapes, no final line feed.
    if raw != json.dumps(sidecar, indent=4, ensure_ascii=True).encode("ascii"):
        raise Altered("not written by the writing rules")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("action", choices=["open", "seal", "layout"])
    parser.add_argument("source")
    parser.add_argument("target", nargs="?")
    parser.add_argument("--password")
    parser.add_argument("--key-file")
    parser.add_argument("--compression", choices=["Gzip", "Bzip2", "LZMA"])
    parser.add_argument("--checksum", action="store_true")
    parser.add_argument("--chunk-size", type=int, default=1048576)
    parser.add_argument("--format", type=int, choices=[1, 2], default=2)
    parser.add_argument("--kdf", default="65536,3,4",
                        type=lambda text: [int(value) for value in text.split(",")])
    args = parser.parse_args()
    key = load_key_file(args.key_file) if args.key_file else None
    try:
        if args.action == "layout":
            check_layout(args.source)
        elif args.action == "open":
            open_pair(args.source, args.target, args.password, key)
        elif args.format == 1:
            seal_format1(args.source, args.target, args.password, key, args.key_file,
                         args.compression, args.checksum)
        else:
            seal_pair(args.source, args.target, args.password, key, args.key_file,
                      args.compression, args.checksum, args.chunk_size, args.kdf)
    except Altered as e:
        print("altered: " + str(e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
