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

if ((failures > 0)); then
    echo "$failures mismatches" >&2
    exit 1
fi
echo "pairs of both formats cross both ways"
