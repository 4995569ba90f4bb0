#!/usr/bin/env bash
# Pairs of both formats cross between the program and the independent reader in pair_reader.py,
# both ways: the script opens what the program sealed, and the program opens what the script
# sealed, for every key source, with and without compression and fingerprint; and every sidecar
# the program writes is laid out byte for byte as the write-up says.
#     pair_interop.sh PATH_TO_ORVANE
set -euo pipefail

orvane=$(realpath "$1")
reader="$(cd "$(dirname "$0")" && pwd)/pair_reader.py"
python=/usr/bin/python3 # the Debian interpreter, which has python3-cryptography and -argon2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

run_quietly() {
    local log
    if ! log=$("$@" 2>&1); then
        printf '%s\n' "$log" >&2
        echo "FAILED: $*" >&2
        exit 1
    fi
}

mkdir -p keys in
run_quietly "$orvane" gen-rsa -o keys
# A key file outside ASCII: its path in the sidecar is written with \uXXXX escapes.
head -c 32 /dev/urandom | base64 >keys/jöb.key
: >in/empty
printf 'one line\n' >in/small.txt
head -c $((2 * 1048576 + 777)) /dev/urandom >in/chunks.bin
password='pässwörd with blanks'

# Key source options: "--password <p>" or "--key-file <file>".
key_sources=("--password|$password" "--key-file|keys/jöb.key" "--key-file|keys/private_key.pem")
compressions=("No Compression" Gzip Bzip2 LZMA)

failures=0
check_same() { # original, copy, label
    if ! cmp -s "$1" "$2"; then
        echo "MISMATCH: $3: $2 differs from $1" >&2
        failures=$((failures + 1))
    fi
}

for format in 1 2; do
    for i in "${!key_sources[@]}"; do
        option=${key_sources[$i]%%|*}
        secret=${key_sources[$i]#*|}
        for compression in "${compressions[@]}"; do
            label="format $format $option ${secret##*/} $compression"
            out="ours/$format/$i/$compression"
            # The program seals; the script opens.
            run_quietly "$orvane" encrypt -i in -o "$out" -a AES-256-GCM --format "$format" \
                --checksum -c "$compression" "$option" "$secret"
            for file in in/*; do
                name=${file##*/}
                run_quietly "$python" "$reader" open "$out/$name.enc" "$out/$name.opened" \
                    "$option" "$secret"
                check_same "$file" "$out/$name.opened" "script opens ours: $label"
                run_quietly "$python" "$reader" layout "$out/$name.enc.meta"
            done

            # The script seals (format 2 with a chunk size of its own choosing); the program opens.
            theirs="theirs/$format/$i/$compression"
            mkdir -p "$theirs/enc"
            extra=(--format "$format" --checksum --chunk-size 65536)
            [[ $compression != "No Compression" ]] && extra+=(--compression "$compression")
            for file in in/*; do
                run_quietly "$python" "$reader" seal "$file" "$theirs/enc" "$option" "$secret" \
                    "${extra[@]}"
            done
            run_quietly "$orvane" decrypt -i "$theirs/enc" -o "$theirs/dec" "$option" "$secret"
            for file in in/*; do
                check_same "$file" "$theirs/dec/${file##*/}" "we open the script's: $label"
            done
        done
    done
done

# Pairs for recipients: the program seals for two public keys, and the script opens them with
# either private key; the script seals for them, and the program opens with either.
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out keys/other.pem 2>/dev/null
openssl pkey -in keys/other.pem -pubout -out keys/other_public.pem
run_quietly "$orvane" encrypt -i in -o ours/recipients -a AES-256-GCM --checksum -c Gzip \
    --recipient keys/public_key.pem --recipient keys/other_public.pem
mkdir -p theirs/recipients/enc
for file in in/*; do
    name=${file##*/}
    run_quietly "$python" "$reader" layout "ours/recipients/$name.enc.meta"
    for private in keys/private_key.pem keys/other.pem; do
        run_quietly "$python" "$reader" open "ours/recipients/$name.enc" "ours/recipients/$name.opened" \
            --key-file "$private"
        check_same "$file" "ours/recipients/$name.opened" "script opens ours for recipients"
    done
    run_quietly "$python" "$reader" seal "$file" theirs/recipients/enc --checksum --chunk-size 65536 \
        --recipient keys/other_public.pem --recipient keys/private_key.pem
done
for private in keys/private_key.pem keys/other.pem; do
    rm -rf theirs/recipients/dec
    run_quietly "$orvane" decrypt -i theirs/recipients/enc -o theirs/recipients/dec --key-file "$private"
    for file in in/*; do
        check_same "$file" "theirs/recipients/dec/${file##*/}" "we open the script's for recipients"
    done
done

# Sidecars the write-up says a reader refuses: the script and the program both refuse each, the
# program with the text the write-up gives.
refusals=(
    'm["kdf"]["memory_kib"] = 4096|Key derivation settings out of range in small.txt.enc.'
    'm["kdf"]["iterations"] = 17|Key derivation settings out of range in small.txt.enc.'
    'm["kdf"]["parallelism"] = 4.0|Key derivation settings out of range in small.txt.enc.'
    'm["chunk_size"] = 2048|Chunk size out of range in small.txt.enc.'
    'm["iv"] = m["iv"][:16]|Invalid password or corrupted file.'
    'm["tag"] = m["tag"][:24]|Invalid password or corrupted file.'
    'm["format"] = 3|Unsupported file format 3.'
)
sealed="ours/2/0/No Compression/small.txt.enc"
for i in "${!refusals[@]}"; do
    edit=${refusals[$i]%%|*}
    expected=${refusals[$i]#*|}
    mkdir -p "refused/$i"
    cp "$sealed" "$sealed.meta" "refused/$i/"
    "$python" -c 'import json, sys
m = json.load(open(sys.argv[1]))
exec(sys.argv[2])
json.dump(m, open(sys.argv[1], "w"))' "refused/$i/small.txt.enc.meta" "$edit"
    if "$python" "$reader" open "refused/$i/small.txt.enc" "refused/$i/opened" --password "$password" \
        2>/dev/null; then
        echo "OPENED: the script opened a sidecar with $edit" >&2
        failures=$((failures + 1))
    fi
    printed=$("$orvane" decrypt -i "refused/$i" -o "refused/$i/dec" --password "$password" || true)
    if ! grep -qxF "Error decrypting small.txt.enc: $expected" <<<"$printed"; then
        echo "NOT REFUSED AS WRITTEN UP: $edit (expected \"$expected\")" >&2
        failures=$((failures + 1))
    fi
done

# A format 2 key is 16, 24 or 32 bytes of strict Base64; the script refuses any other.
head -c 20 /dev/urandom | base64 >keys/short.key
head -c 32 /dev/urandom | base64 -w 20 >keys/wrapped.key
for key in keys/short.key keys/wrapped.key; do
    if "$python" "$reader" seal in/small.txt refused --key-file "$key" 2>/dev/null; then
        echo "SEALED: the script sealed format 2 with $key" >&2
        failures=$((failures + 1))
    fi
done

if ((failures > 0)); then
    echo "$failures mismatches" >&2
    exit 1
fi
echo "pairs of both formats cross both ways"
