#!/usr/bin/env python3
"""An independent reader and writer of format 1 and format 2 pairs, written from docs/FORMAT.md
alone.

    pair_reader.py open PAYLOAD OUTPUT (--password P | --key-file FILE)
    pair_reader.py layout SIDECAR
    pair_reader.py seal INPUT OUTPUT_FOLDER (--password P | --key-file FILE | --recipient FILE...)
                        [--format 1|2]
                        [--compression Gzip|Bzip2|LZMA] [--checksum] [--chunk-size N]
                        [--file-key-size N] [--any-key] [--kdf MEMORY_KIB,ITERATIONS,PARALLELISM]

`open` writes the content of PAYLOAD (`<name>.enc`, its sidecar beside it, either format) to
OUTPUT and exits 0, or prints why it cannot and exits 1. `layout` exits 0 when SIDECAR holds its
format's members in their order, written byte for byte by the writing rules. `seal` writes `<name>.enc` and
`<name>.enc.meta` for INPUT, in format 2 unless told otherwise (a format 2 password pair with
the default Argon2id settings unless `--kdf` gives others). Key files: `.key` holds the Base64
of a symmetric key; `.pem` an RSA private key (its public half wraps the file key when sealing;
`--file-key-size` makes that key other than the 32 bytes a reader must insist on). `--any-key`
lets `seal` use a `.key` file that a reader must refuse (another size, or loose Base64), as a
careless or hostile writer would. `--recipient` (repeatable, format 2) seals for RSA keys, a
public key or the public half of a private one; `open` takes the private key of any recipient
with `--key-file`.
"""
import argparse
import base64
import bz2
import gzip
import hmac
import json
import lzma
import os
import re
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


class Refused(Exception):
    """A pair, key or setting the write-up says a reader refuses before opening anything."""


KDF_RANGES = {"memory_kib": (8192, 1048576), "iterations": (1, 16), "parallelism": (1, 16)}
STRICT_BASE64 = re.compile(rb"[A-Za-z0-9+/]*={0,2}")


def whole_number(value):
    return isinstance(value, int) and not isinstance(value, bool)


def format_of(sidecar):
    value = sidecar.get("format", 1)
    if whole_number(value) and value in (1, 2):
        return value
    raise Refused("Unsupported file format " + json.dumps(value) + ".")


def check_kdf(kdf):
    if not isinstance(kdf, dict) or kdf.get("name") != "argon2id":
        raise Refused("key derivation settings out of range")
    for name, (low, high) in KDF_RANGES.items():
        if not whole_number(kdf.get(name)) or not low <= kdf[name] <= high:
            raise Refused("key derivation settings out of range")


def member_bytes(sidecar, name):
    text = sidecar.get(name)
    if not isinstance(text, str):
        raise Refused("the '" + name + "' member must be Base64 text")
    return base64.b64decode(text)


# Set by --any-key: sealing takes whatever a .key file decodes to.
ANY_KEY = False


def symmetric_key(text, file_format):
    """A .key file's bytes: read leniently in format 1, strictly in format 2."""
    if ANY_KEY:
        return base64.b64decode(text)
    if file_format == 1:
        key = base64.b64decode(text)
    else:
        body = text[:-2] if text.endswith(b"\r\n") else text[:-1] if text.endswith(b"\n") else text
        body = body.strip(b" \t")
        if len(body) % 4 != 0 or not STRICT_BASE64.fullmatch(body):
            raise Refused("a format 2 key file holds strict Base64")
        key = base64.b64decode(body)
    if len(key) not in (16, 24, 32):
        raise Refused("a symmetric key is 16, 24 or 32 bytes")
    return key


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
    if "recipients" in sidecar:
        covered["recipients"] = sidecar["recipients"]
    text = json.dumps(covered, separators=(",", ":"), ensure_ascii=True)
    return hmac.new(header_key, text.encode("ascii"), sha256).digest()


def chunk_nonce(index, last):
    return index.to_bytes(11, "big") + (b"\x01" if last else b"\x00")


def load_key_file(path):
    """An RSA private key, or the text of a .key file (decoded by the format that uses it)."""
    data = open(path, "rb").read()
    if path.endswith(".pem"):
        return serialization.load_pem_private_key(data, password=None)
    return data


def means_no_compression(value):
    return value is None or value == "" or value is False or value == [] or value == {} or (
        isinstance(value, (int, float)) and not isinstance(value, bool) and value == 0)


def decompress(name, data):
    if means_no_compression(name):
        return data
    decompressors = {"Gzip": gzip.decompress, "Bzip2": bz2.decompress, "LZMA": lzma.decompress}
    if name not in decompressors:
        raise SystemExit("decompression failed")
    return decompressors[name](data)


def fingerprint_of(sidecar):
    checksum = sidecar.get("original_checksum")
    return checksum if isinstance(checksum, str) and checksum else None


def compress(name, data):
    if name is None:
        return data
    return {"Gzip": gzip.compress, "Bzip2": bz2.compress,
            "LZMA": lambda d: lzma.compress(d, format=lzma.FORMAT_XZ)}[name](data)


def master_key(sidecar, password, key):
    if sidecar.get("key_source", "password") == "password":
        salt = member_bytes(sidecar, "salt")
        if len(salt) < 8:
            raise Refused("an Argon2id salt is at least 8 bytes")
        return argon2id(password, salt, sidecar["kdf"])
    if sidecar["key_source"] == "recipients":
        return recipients_master_key(sidecar, key)
    if sidecar["key_source"] != "file":
        raise SystemExit("no key source")
    if isinstance(key, bytes):
        return symmetric_key(key, 2)
    file_key = key.decrypt(member_bytes(sidecar, "salt"), OAEP)
    if len(file_key) != 32:
        raise Refused("a format 2 file key is 32 bytes")
    return file_key


def key_id(public_key):
    return sha256(public_key.public_bytes(serialization.Encoding.DER,
                                          serialization.PublicFormat.SubjectPublicKeyInfo)).hexdigest()


def recipients_master_key(sidecar, key):
    stanzas = sidecar.get("recipients")
    if not isinstance(stanzas, list) or not all(
            isinstance(s, dict) and isinstance(s.get("key_id"), str)
            and re.fullmatch("[0-9a-f]{64}", s["key_id"]) and isinstance(s.get("wrapped_key"), str)
            for s in stanzas):
        raise Refused("the recipients member is not a list of stanzas")
    wanted = key_id(key.public_key())
    for stanza in stanzas:
        if stanza["key_id"] == wanted:
            try:
                master = key.decrypt(base64.b64decode(stanza["wrapped_key"]), OAEP)
            except ValueError:
                raise Altered("the stanza does not unwrap")
            if len(master) != 32:
                raise Altered("a master key is 32 bytes")
            return master
    raise Refused("it is not addressed to this key")


def load_recipient(path):
    data = open(path, "rb").read()
    try:
        return serialization.load_pem_public_key(data)
    except ValueError:
        return serialization.load_pem_private_key(data, password=None).public_key()


def format1_key(sidecar, password, key):
    source = sidecar.get("key_source", "password")
    if source == "password":
        return pbkdf2_hmac("sha256", password.encode("utf-8"), member_bytes(sidecar, "salt"),
                           480000, 32)
    if source != "file":
        raise SystemExit("no key source")
    if isinstance(key, bytes):
        return symmetric_key(key, 1)
    return key.decrypt(member_bytes(sidecar, "salt"), OAEP)


def open_format1(sidecar, payload_path, output_path, password, key):
    for name in ("iv", "tag"):
        if name not in sidecar:
            raise Refused("'" + name + "'")
    aead = AESGCM(format1_key(sidecar, password, key))
    nonce, tag = member_bytes(sidecar, "iv"), member_bytes(sidecar, "tag")
    if not 8 <= len(nonce) <= 128 or len(tag) != 16:
        raise Refused("a format 1 nonce is 8 to 128 bytes and its tag 16")
    payload = open(payload_path, "rb").read()
    try:
        sealed = aead.decrypt(nonce, payload + tag, None)
    except InvalidTag:
        raise Altered("tag")
    content = decompress(sidecar.get("compression"), sealed)
    checksum = fingerprint_of(sidecar)
    if checksum is not None and sha256(content).hexdigest() != checksum:
        raise SystemExit("fingerprint mismatch")
    with open(output_path, "wb") as out:
        out.write(content)


def seal_format1(input_path, output_folder, password, key, key_path, compression, checksum,
                 file_key_size=32):
    content = open(input_path, "rb").read()
    if password is not None:
        salt = os.urandom(16)
        file_key = pbkdf2_hmac("sha256", password.encode("utf-8"), salt, 480000, 32)
        salt_text, key_source, key_path = base64.b64encode(salt).decode(), "password", None
    elif isinstance(key, bytes):
        file_key, salt_text, key_source = symmetric_key(key, 1), None, "file"
    else:
        file_key, key_source = os.urandom(file_key_size), "file"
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
    if format_of(sidecar) == 1:
        return open_format1(sidecar, payload_path, output_path, password, key)
    for name in ("iv", "tag"):
        if name not in sidecar:
            raise Refused("'" + name + "'")
    if sidecar.get("key_source", "password") == "password":
        check_kdf(sidecar.get("kdf"))
    chunk_size = sidecar.get("chunk_size")
    if not whole_number(chunk_size) or not 4096 <= chunk_size <= 16777216:
        raise Refused("chunk size out of range")
    nonce, mac = member_bytes(sidecar, "iv"), member_bytes(sidecar, "tag")
    if len(nonce) != 16 or len(mac) != 32:
        raise Altered("a file nonce is 16 bytes and a header MAC 32")
    payload_key, header_key, fingerprint_key = file_keys(master_key(sidecar, password, key), nonce)
    if not hmac.compare_digest(header_mac(header_key, sidecar), mac):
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
    content = decompress(sidecar.get("compression"), sealed)
    if fingerprint_of(sidecar) is not None:
        fingerprint = hmac.new(fingerprint_key, content, sha256).hexdigest()
        if fingerprint != sidecar["original_checksum"]:
            raise SystemExit("fingerprint mismatch")
    with open(output_path, "wb") as out:
        out.write(content)


def seal_pair(input_path, output_folder, password, key, key_path, compression, checksum,
              chunk_size, kdf_settings, file_key_size=32, recipients=None):
    content = open(input_path, "rb").read()
    nonce = os.urandom(16)
    stanzas = None
    if recipients:
        kdf, master, salt_text, key_source, key_path = None, os.urandom(32), None, "recipients", None
        stanzas, seen = [], set()
        for public_key in recipients:
            if key_id(public_key) in seen:
                continue
            seen.add(key_id(public_key))
            stanzas.append({"key_id": key_id(public_key), "wrapped_key": base64.b64encode(
                public_key.encrypt(master, OAEP)).decode()})
    elif password is not None:
        salt = os.urandom(16)
        memory_kib, iterations, parallelism = kdf_settings
        kdf = {"name": "argon2id", "memory_kib": memory_kib, "iterations": iterations,
               "parallelism": parallelism}
        master = argon2id(password, salt, kdf)
        salt_text, key_source = base64.b64encode(salt).decode(), "password"
    elif isinstance(key, bytes):
        kdf, master, salt_text, key_source = None, symmetric_key(key, 2), None, "file"
    else:
        kdf, master, key_source = None, os.urandom(file_key_size), "file"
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
    if stanzas is not None:
        sidecar["recipients"] = stanzas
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
    if sidecar.get("key_source") == "recipients":
        members = FORMAT2_MEMBERS + ["recipients"]
        if any(list(stanza) != ["key_id", "wrapped_key"] for stanza in sidecar["recipients"]):
            raise Altered("stanza members")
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
    parser.add_argument("--recipient", action="append", default=[])
    parser.add_argument("--compression", choices=["Gzip", "Bzip2", "LZMA"])
    parser.add_argument("--checksum", action="store_true")
    parser.add_argument("--chunk-size", type=int, default=1048576)
    parser.add_argument("--format", type=int, choices=[1, 2], default=2)
    parser.add_argument("--file-key-size", type=int, default=32)
    parser.add_argument("--any-key", action="store_true")
    parser.add_argument("--kdf", default="65536,3,4",
                        type=lambda text: [int(value) for value in text.split(",")])
    args = parser.parse_args()
    global ANY_KEY
    ANY_KEY = args.any_key and args.action == "seal"
    key = load_key_file(args.key_file) if args.key_file else None
    try:
        if args.action == "layout":
            check_layout(args.source)
        elif args.action == "open":
            open_pair(args.source, args.target, args.password, key)
        elif args.format == 1:
            seal_format1(args.source, args.target, args.password, key, args.key_file,
                         args.compression, args.checksum, args.file_key_size)
        else:
            seal_pair(args.source, args.target, args.password, key, args.key_file,
                      args.compression, args.checksum, args.chunk_size, args.kdf,
                      args.file_key_size, [load_recipient(path) for path in args.recipient])
    except Altered as e:
        print("altered: " + str(e), file=sys.stderr)
        return 1
    except Refused as e:
        print("refused: " + str(e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
