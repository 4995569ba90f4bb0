#!/usr/bin/env bash
# Speed and memory of the release build, each measured side by side with its reference in this
# run. Prints one figure per line: name, measured ratio (or MiB), target, and whether it is met.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# Sections to run: every one by default, or those named as arguments (big, memory, password,
# small-files, small-tree, compression, format2, delete-check, log-panel, window, window-start,
# cancel, hostile-store, hostile-kdf, recipients). `fuzz` runs only when named: every fuzz target
# for FUZZ_SECONDS each (600 by default), its table first.
sections="${*:-big memory password small-files small-tree compression format2 delete-check log-panel window window-start cancel hostile-store hostile-kdf recipients}"
wants() { [[ " $sections " == *" $1 "* ]]; }
uses_age() { wants big || wants small-files; }

# ---- every reader fuzzed at length: target, runs, exec/s, edges, result -------------------------
if wants fuzz; then
    "$here/tools/fuzz.sh" "${FUZZ_SECONDS:-600}"
    sections="${sections//fuzz/}"
    [ -n "${sections// /}" ] || exit 0
fi
"$here/tools/install_deps.sh"
need=()
if uses_age; then command -v age >/dev/null || need+=(age); fi
[ -x /usr/bin/time ] || need+=(time)
if wants window-start; then command -v dbus-run-session >/dev/null || need+=(dbus-daemon); fi
if [ "${#need[@]}" -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >&2
fi
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$here/build" --parallel "$(nproc)" --target orvane >/dev/null
orvane="$here/build/orvane"

# In memory by default, so the figures measure this program rather than the disk of the machine;
# BENCH_DIR=/some/disk/folder measures on a disk instead.
default_dir=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && default_dir=/dev/shm
work="$(mktemp -d "${BENCH_DIR:-$default_dir}/orvane-bench-XXXXXX")"
echo "working folder: $work"
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_DATA_HOME="$work/data"
head -c 32 /dev/urandom | base64 -w0 >sym.key

# Wall seconds of a command (stdout discarded); the peak resident KiB lands in $work/rss and the
# cores it kept busy on average (user and system time over wall time) in $work/cores.
timed() {
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
        cat "$work/stderr" >&2; return 1; }
    awk '{print $2}' "$work/time" >"$work/rss"
    awk '{print ($1 > 0 ? ($3 + $4) / $1 : 0)}' "$work/time" >"$work/cores"
    awk '{print $1}' "$work/time"
}
best_of() {  # best of $RUNS runs (3 by default): the figure least disturbed by the rest of the machine
    local best=""
    for _ in $(seq 1 "${RUNS:-3}"); do
        local t; t=$("$@")
        best=$(awk -v a="$t" -v b="$best" 'BEGIN{print (b=="" || a<b) ? a : b}')
    done
    echo "$best"
}
report() {  # name value target(<=) unit
    awk -v n="$1" -v v="$2" -v t="$3" -v u="${4:-}" 'BEGIN{
        printf "%-44s %8.3f%s  target <= %s%s  %s\n", n, v, u, t, u, (v <= t ? "MET" : "MISSED") }'
}

if uses_age; then
    age-keygen -o age.key 2>/dev/null
    recipient=$(age-keygen -y age.key)
fi

# ---- 1 GiB, key file, against age and against the machine's floor -----------------------------
if wants big; then
head -c 1073741824 /dev/urandom >big.bin
cat big.bin >/dev/null

# Interleaved, best of five per side: this machine's page allocation time comes in bursts, and
# interleaving spreads them over both sides alike.
enc_ours="" dec_ours="" enc_age="" dec_age=""
keep_min() { awk -v a="$1" -v b="$2" 'BEGIN{print (b=="" || a<b) ? a : b}'; }
for _ in 1 2 3 4 5; do
    rm -rf enc dec big.age big.age.out
    enc_ours=$(keep_min "$(timed "$orvane" encrypt -i big.bin -o enc -a AES-256-GCM --key-file sym.key)" "$enc_ours")
    enc_age=$(keep_min "$(timed age -r "$recipient" -o big.age big.bin)" "$enc_age")
    dec_ours=$(keep_min "$(timed "$orvane" decrypt -i enc -o dec --key-file sym.key)" "$dec_ours")
    dec_age=$(keep_min "$(timed age -d -i age.key -o big.age.out big.age)" "$dec_age")
    cmp -s big.bin dec/big.bin || { echo "decrypted file differs" >&2; exit 1; }
done

gcm_kbps=$(openssl speed -evp aes-256-gcm -bytes 16384 -seconds 3 2>/dev/null |
    awk '/^(AES-256-GCM|aes-256-gcm)/ {v=$NF; sub(/k$/,"",v); print v}')
cat_time=$(best_of timed sh -c 'cat big.bin > "copy.$$"')  # a new file each time, like the others
floor=$(awk -v k="$gcm_kbps" -v c="$cat_time" 'BEGIN{print 1073741824/(k*1000) + c}')
rm -f copy.* big.age big.age.out

report "1GiB key-file encrypt / age encrypt" "$(awk -v a="$enc_ours" -v b="$enc_age" 'BEGIN{print a/b}')" 0.5
report "1GiB key-file decrypt / age decrypt" "$(awk -v a="$dec_ours" -v b="$dec_age" 'BEGIN{print a/b}')" 0.5
report "1GiB key-file encrypt / machine floor" "$(awk -v a="$enc_ours" -v b="$floor" 'BEGIN{print a/b}')" 1.5
report "1GiB key-file decrypt / machine floor" "$(awk -v a="$dec_ours" -v b="$floor" 'BEGIN{print a/b}')" 1.5
rm -rf enc dec big.bin
fi

# ---- format 2 against format 1 ----------------------------------------------------------------
# 1 GiB with a key file, interleaved, best of three per side; the peak memory of format 2 with a
# key file and with a password (Argon2id alone takes 64 MiB of it); 200 files of 4 KiB with a
# password, where format 2 derives one key for the whole job.
if wants format2; then
head -c 1073741824 /dev/urandom >big.bin
keep_min() { awk -v a="$1" -v b="$2" 'BEGIN{print (b=="" || a<b) ? a : b}'; }
keep_max() { awk -v a="$1" -v b="$2" 'BEGIN{print (b=="" || a>b) ? a : b}'; }
enc1="" dec1="" enc2="" dec2="" rss_key="" rss_password="" cores1=""
for _ in 1 2 3; do
    rm -rf e1 e2 d1 d2 ep dp
    t=$(timed "$orvane" encrypt -i big.bin -o e1 -a AES --key-file sym.key)
    if [ -z "$enc1" ] || awk -v a="$t" -v b="$enc1" 'BEGIN{exit !(a<b)}'; then
        enc1=$t cores1=$(cat "$work/cores")  # the cores of the fastest run
    fi
    enc2=$(keep_min "$(timed "$orvane" encrypt -i big.bin -o e2 -a AES --key-file sym.key --format 2)" "$enc2")
    rss_key=$(keep_max "$(cat "$work/rss")" "$rss_key")
    dec1=$(keep_min "$(timed "$orvane" decrypt -i e1 -o d1 --key-file sym.key)" "$dec1")
    dec2=$(keep_min "$(timed "$orvane" decrypt -i e2 -o d2 --key-file sym.key)" "$dec2")
    rss_key=$(keep_max "$(cat "$work/rss")" "$rss_key")
    cmp -s big.bin d2/big.bin || { echo "format 2 decrypted file differs" >&2; exit 1; }
    timed "$orvane" encrypt -i big.bin -o ep -a AES --password benchmark --format 2 >/dev/null
    rss_password=$(keep_max "$(cat "$work/rss")" "$rss_password")
    timed "$orvane" decrypt -i ep -o dp --password benchmark >/dev/null
    rss_password=$(keep_max "$(cat "$work/rss")" "$rss_password")
done
report "1GiB key-file encrypt: format 2 time / format 1" "$(awk -v a="$enc2" -v b="$enc1" 'BEGIN{print a/b}')" 0.625
report "1GiB key-file decrypt: format 2 time / format 1" "$(awk -v a="$dec2" -v b="$dec1" 'BEGIN{print a/b}')" 0.625
# Format 1 already keeps a reader, a sealer and a writer busy at once. When that fills most of the
# cores (the page copies of reading and writing cost as much as the sealing), no way of sealing
# can go much faster: the two ratios above cannot fall below this figure over the core count.
printf '%-44s %8.2f of %s (for reading the two ratios above)\n' \
    "1GiB key-file encrypt, format 1: cores busy" "$cores1" "$(nproc)"
report "1GiB format 2 key-file peak resident memory" "$(awk -v k="$rss_key" 'BEGIN{print k/1024}')" 24 " MiB"
report "1GiB format 2 password peak memory above 64 MiB" \
    "$(awk -v k="$rss_password" 'BEGIN{print k/1024 - 64}')" 24 " MiB"
rm -rf e1 e2 d1 d2 ep dp big.bin

mkdir small2
for i in $(seq 1 200); do head -c 4096 /dev/urandom >"small2/f$i"; done
small_enc=$(best_of timed "$orvane" encrypt -i small2 -o small2-enc -a AES --password benchmark --format 2)
small_dec=$(best_of timed "$orvane" decrypt -i small2-enc -o small2-dec --password benchmark)
report "200x4KiB password encrypt, format 2" "$small_enc" 1.5 " s"
report "200x4KiB password decrypt, format 2" "$small_dec" 1.5 " s"
rm -rf small2 small2-enc small2-dec
fi

# ---- peak resident memory of a 1 GiB key-file encrypt and decrypt -----------------------------
# The median of five interleaved runs (the figure hardly varies). The peak must not grow with the
# file: the data streams through a few chunk buffers.
if wants memory; then
head -c 1073741824 /dev/urandom >big.bin
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
rss_enc=() rss_dec=()
for _ in 1 2 3 4 5; do
    rm -rf enc dec
    timed "$orvane" encrypt -i big.bin -o enc -a AES-256-GCM --key-file sym.key >/dev/null
    rss_enc+=("$(cat "$work/rss")")
    timed "$orvane" decrypt -i enc -o dec --key-file sym.key >/dev/null
    rss_dec+=("$(cat "$work/rss")")
    cmp -s big.bin dec/big.bin || { echo "decrypted file differs" >&2; exit 1; }
done
report "1GiB key-file encrypt peak resident memory" \
    "$(awk -v k="$(median "${rss_enc[@]}")" 'BEGIN{print k/1024}')" 16 " MiB"
report "1GiB key-file decrypt peak resident memory" \
    "$(awk -v k="$(median "${rss_dec[@]}")" 'BEGIN{print k/1024}')" 16 " MiB"
rm -rf enc dec big.bin
fi

# ---- peak resident memory over a hostile key store and settings file ----------------------------
# Both files nested 200 000 levels deep, then both 80 MB large: verify never reads the store, and
# gen-rsa keeps it aside as unreadable without parsing it. The largest peak of three runs each.
if wants hostile-store; then
per_user="$XDG_DATA_HOME/Orvane Encryptor Suite"
mkdir -p "$per_user/keys" hostile-empty
deep() { head -c 200000 /dev/zero | tr '\0' '['; head -c 200000 /dev/zero | tr '\0' ']'; }
large() { printf '["'; head -c 83886080 /dev/zero | tr '\0' k; printf '"]'; }
most() { awk -v a="$1" -v b="$2" 'BEGIN{print (b=="" || a>b) ? a : b}'; }
for shape in deep large; do
    rss_verify="" rss_gen=""
    for run in 1 2 3; do
        "$shape" >"$per_user/keys/key_store.json"
        "$shape" >"$per_user/settings.json"
        timed "$orvane" verify -i hostile-empty --password benchmark >/dev/null
        rss_verify=$(most "$(cat "$work/rss")" "$rss_verify")
        rm -rf hostile-keys && mkdir hostile-keys
        timed "$orvane" gen-rsa -o hostile-keys >/dev/null
        rss_gen=$(most "$(cat "$work/rss")" "$rss_gen")
    done
    report "$shape key store: verify peak resident memory" \
        "$(awk -v k="$rss_verify" 'BEGIN{print k/1024}')" 64 " MiB"
    report "$shape key store: gen-rsa peak resident memory" \
        "$(awk -v k="$rss_gen" 'BEGIN{print k/1024}')" 64 " MiB"
done
rm -rf "$per_user" hostile-empty hostile-keys
fi

# ---- 200 files of 4 KiB with a password, against 200 derivations spread over the cores -------
if wants password; then
mkdir small
for i in $(seq 1 200); do head -c 4096 /dev/urandom >"small/f$i"; done
kdf_loop='for i in $(seq 1 10); do openssl kdf -keylen 32 -kdfopt digest:SHA256 \
    -kdfopt pass:benchmark -kdfopt hexsalt:000102030405060708090a0b0c0d0e0f -kdfopt iter:480000 \
    PBKDF2; done'
cores=$(nproc)
# One derivation: the mean of ten in a row on one core (a single 0.2 s run is too short to average
# out the clock changes of a shared machine) ...
derive_one=$(awk -v t="$(best_of timed sh -c "$kdf_loop")" 'BEGIN{print t/10}')
# ... and the same with every core deriving at once, as the job's cores do (a loaded machine runs
# each core slower than a lone one).
derive_loaded=$(awk -v t="$(best_of timed sh -c "for c in \$(seq 1 $cores); do ($kdf_loop) & done; wait")" \
    'BEGIN{print t/10}')
small_ours=$(best_of timed "$orvane" encrypt -i small -o small-enc -a AES --password benchmark)
report "200x4KiB password encrypt / (200 x derivation / $cores cores)" \
    "$(awk -v a="$small_ours" -v d="$derive_one" -v c="$cores" 'BEGIN{print a/(200*d/c)}')" 1.15
report "  the same, derivation timed with all cores busy" \
    "$(awk -v a="$small_ours" -v d="$derive_loaded" -v c="$cores" 'BEGIN{print a/(200*d/c)}')" 1.15
rm -rf small small-enc
fi

# ---- 1000 files of 4 KiB with a key file: the cost of each file beyond its bytes ------------
# Against the floor of one stream over the same bytes (tar into AES-CTR) and against age run once
# per file. The job flushes nothing file by file (it deletes no original) and syncs once at its
# end; the small-tree section measures the same on a disk.
if wants small-files; then
mkdir many
for i in $(seq 1 1000); do head -c 4096 /dev/urandom >"many/f$i"; done
many_ours=$(best_of timed "$orvane" encrypt -i many -o many-enc -a AES --key-file sym.key)
[ "$(find many-enc -name '*.enc' | wc -l)" = 1000 ] || { echo "missing pairs" >&2; exit 1; }
rm -rf many-enc
many_floor=$(best_of timed sh -c 'tar cf - many | openssl enc -aes-256-ctr -pbkdf2 -iter 1 -pass pass:x > many.tar.enc')
many_age=$(best_of timed sh -c "for f in many/*; do age -r $recipient -o \"\$f.age\" \"\$f\"; done")
rm -f many/*.age many.tar.enc
# 2000 files per second means 1000 files in at most 0.5 s.
report "1000x4KiB key-file encrypt seconds / 0.5 s" \
    "$(awk -v a="$many_ours" 'BEGIN{print a/0.5}')" 1
echo "    $(awk -v a="$many_ours" 'BEGIN{printf "= %.0f files per second", 1000/a}')"
echo "    $(awk -v a="$many_ours" -v b="$many_floor" 'BEGIN{printf "%.2f x one tar | openssl enc stream over the same bytes (the floor)", a/b}')"
report "1000x4KiB key-file encrypt / age once per file" \
    "$(awk -v a="$many_ours" -v b="$many_age" 'BEGIN{print a/b}')" 1
rm -rf many
fi

# ---- 20 000 files of 1 KiB in 100 folders, on disk, against cp -r + sync of the same tree -----
# On the disk under the build folder, never in memory: what a tree of small files costs is mostly
# what the job asks of the file system per file (opens, renames, syncs). Each of our jobs is timed
# beside a copy of the same tree made durable with one sync, interleaved, best of three per side.
if wants small-tree; then
tree_work="$(mktemp -d "$here/build/bench-small-tree-XXXXXX")"
trap 'rm -rf "$work" "$tree_work"' EXIT
for d in $(seq 1 100); do
    mkdir -p "$tree_work/tree/d$d"
    head -c 204800 /dev/urandom | split -b 1024 -a 3 - "$tree_work/tree/d$d/f"
done
sync
keep_min() { awk -v a="$1" -v b="$2" 'BEGIN{print (b=="" || a<b) ? a : b}'; }
copy="" enc1="" enc2="" dec2="" pw2="" rss_tree=0
for _ in 1 2 3; do
    rm -rf "$tree_work"/copy "$tree_work"/e1 "$tree_work"/e2 "$tree_work"/d2 "$tree_work"/p2; sync
    copy=$(keep_min "$(timed sh -c "cp -r '$tree_work/tree' '$tree_work/copy' && sync")" "$copy")
    enc1=$(keep_min "$(timed "$orvane" encrypt -i "$tree_work/tree" -o "$tree_work/e1" -a AES --key-file sym.key)" "$enc1")
    rss_tree=$(awk -v a="$(cat "$work/rss")" -v b="$rss_tree" 'BEGIN{print (a > b) ? a : b}')
    enc2=$(keep_min "$(timed "$orvane" encrypt -i "$tree_work/tree" -o "$tree_work/e2" -a AES --key-file sym.key --format 2)" "$enc2")
    rss_tree=$(awk -v a="$(cat "$work/rss")" -v b="$rss_tree" 'BEGIN{print (a > b) ? a : b}')
    dec2=$(keep_min "$(timed "$orvane" decrypt -i "$tree_work/e2" -o "$tree_work/d2" --key-file sym.key)" "$dec2")
    rss_tree=$(awk -v a="$(cat "$work/rss")" -v b="$rss_tree" 'BEGIN{print (a > b) ? a : b}')
    pw2=$(keep_min "$(timed "$orvane" encrypt -i "$tree_work/tree" -o "$tree_work/p2" -a AES --password benchmark --format 2)" "$pw2")
done
diff -r "$tree_work/tree" "$tree_work/d2" >/dev/null || { echo "decrypted tree differs" >&2; exit 1; }
echo "    cp -r + sync of the tree: $copy s"
report "20000x1KiB tree encrypt, format 1 / cp -r + sync" "$(awk -v a="$enc1" -v b="$copy" 'BEGIN{print a/b}')" 3
report "20000x1KiB tree encrypt, format 2 / cp -r + sync" "$(awk -v a="$enc2" -v b="$copy" 'BEGIN{print a/b}')" 3
report "20000x1KiB tree decrypt, format 2 / cp -r + sync" "$(awk -v a="$dec2" -v b="$copy" 'BEGIN{print a/b}')" 3
echo "    20000x1KiB tree encrypt, format 2, password (one Argon2id): $pw2 s" \
    "($(awk -v a="$pw2" -v b="$copy" 'BEGIN{printf "%.2f", a/b}') x the copy)"
report "20000x1KiB tree peak resident memory" "$(awk -v k="$rss_tree" 'BEGIN{print k/1024}')" 32 " MiB"
# What each file asks of the system, counted over 2000 of them (format 2, key file).
if command -v strace >/dev/null; then
    mkdir -p "$tree_work/few"
    cp -r "$tree_work"/tree/d{1..10} "$tree_work/few/"
    strace -c -f -o "$tree_work/strace.enc" "$orvane" encrypt -i "$tree_work/few" -o "$tree_work/few-e" \
        -a AES --key-file sym.key --format 2 >/dev/null 2>&1
    strace -c -f -o "$tree_work/strace.dec" "$orvane" decrypt -i "$tree_work/few-e" -o "$tree_work/few-d" \
        --key-file sym.key >/dev/null 2>&1
    for side in enc dec; do
        awk -v side="$side" '$NF ~ /^(fsync|syncfs|openat|readlink|newfstatat|getcwd|getpid|statfs|fadvise64)$/ {
            printf "    %s per file: %-10s %.2f\n", side, $NF, $4 / 2000 }' \
            "$tree_work/strace.$side"
    done
fi
rm -rf "$tree_work"
fi

# ---- compression of a 64 MiB compressible file, against the standard tools --------------------
if wants compression; then
{ seq 1 100000000 || true; } | head -c 67108864 >text.txt
for pair in "Gzip:gzip -9" "Bzip2:bzip2 -9" "LZMA:xz -6"; do
    name=${pair%%:*}; tool=${pair#*:}
    ours=$(RUNS=2 best_of timed "$orvane" encrypt -i text.txt -o "c-$name" -a AES -c "$name" --key-file sym.key)
    theirs=$(RUNS=2 best_of timed sh -c "$tool -c text.txt > text.out")
    report "64MiB $name encrypt / $tool" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN{print a/b}')" 1.1
    rm -rf "c-$name" text.out
done
fi

# ---- removing the original: 1 GiB with --delete-original against the same job keeping it --------
# Before an original goes, its pair is opened again from disk as a decryption opens it and what it
# opens to is compared with the original as it was read; this measures what that check costs. The
# data is compressible text, so gzip (at level 1, where the check weighs most) has work to do; in
# memory the removal itself is nearly free, so the ratio is the check's. Without compression the
# job itself runs at memory speed, so the two SHA-256 passes (one while reading, one over what the
# pair opens to) and the second pass over the pair weigh the most there.
if wants delete-check; then
{ seq 1 90000000 || true; } | head -c 1073741824 >check.txt
for format in 1 2; do
    for name in "No Compression" Gzip; do
        level=() target=5
        [ "$name" = Gzip ] && level=(-l 1) target=2
        keep="" remove=""
        for _ in $(seq 1 "${RUNS:-3}"); do
            rm -rf keep-out remove-out remove-in
            t=$(timed "$orvane" encrypt -i check.txt -o keep-out -a AES -c "$name" "${level[@]}" \
                --format "$format" --key-file sym.key)
            keep=$(awk -v a="$t" -v b="$keep" 'BEGIN{print (b=="" || a<b) ? a : b}')
            mkdir remove-in && cp check.txt remove-in/check.txt
            t=$(timed "$orvane" encrypt -i remove-in/check.txt -o remove-out -a AES -c "$name" \
                "${level[@]}" --format "$format" --key-file sym.key --delete-original)
            remove=$(awk -v a="$t" -v b="$remove" 'BEGIN{print (b=="" || a<b) ? a : b}')
            [ ! -e remove-in/check.txt ] || { echo "the original was kept" >&2; exit 1; }
        done
        printf "    format %s, %s: %.2f s keeping the original, %.2f s removing it\n" \
            "$format" "$name" "$keep" "$remove"
        report "1GiB format $format $name --delete-original / without" \
            "$(awk -v a="$remove" -v b="$keep" 'BEGIN{print a/b}')" "$target"
    done
done
rm -rf check.txt keep-out remove-out remove-in
fi

# ---- the window's log panel: 1 000 000 entries in a burst, on the offscreen platform -----------
if wants log-panel; then
cmake --build "$here/build" --parallel "$(nproc)" --target bench_log_panel >/dev/null
panel_append="" panel_cpu="" panel_search=""
panel_figure() { awk -v n="$1" '$1 == n {print $2}' panel.out; }
keep_least() { awk -v a="$1" -v b="$2" 'BEGIN{print (b=="" || a<b) ? a : b}'; }
for _ in $(seq 1 "${RUNS:-3}"); do
    QT_QPA_PLATFORM=offscreen "$here/build/bench_log_panel" >panel.out 2>/dev/null
    panel_append=$(keep_least "$(panel_figure append)" "$panel_append")
    panel_cpu=$(keep_least "$(panel_figure append-cpu)" "$panel_cpu")
    panel_search=$(keep_least "$(panel_figure search)" "$panel_search")
done
entries=$(panel_figure entries)
report "log panel: $entries entries appended" "$panel_append" 2 " s"
echo "    $panel_cpu s of processor time for the same burst"
report "log panel: search over $entries entries" "$panel_search" 0.3 " s"
awk '/^heap-per-entry/{heap=$2} /^resident-per-entry/{res=$2} /^held-per-entry/{held=$2}
     /^paced-ms/{paced=$2} /^search-cleared/{cleared=$2}
     END{printf "    memory per entry: %.0f bytes on the heap (%.0f resident), %.0f of them in the entry list\n", heap, res, held
         printf "    %.2f ms per entry, one at a time onto the full table\n", paced
         printf "    %.3f s to show every entry again when the search text is removed\n", cleared}' panel.out
fi

# ---- the window's event loop: the longest time it stands still while the window works ---------
# Offscreen, with the real main window: RSA pairs made with a password on Generate Keys, and a
# key-file job of 10 000 small files (in the working folder) reporting to the Encrypt page; then,
# on two CPUs only, a job of one large file compressed by xz.
if wants window; then
cmake --build "$here/build" --parallel "$(nproc)" --target bench_window_stall >/dev/null
QT_QPA_PLATFORM=offscreen "$here/build/bench_window_stall" "$work/window" >window.out \
    2>window.err || { cat window.err >&2; exit 1; }
report "window: longest stall, RSA pair with a password" \
    "$(awk '/^keygen-ms /{print $2}' window.out)" 50 " ms"
report "window: longest stall, 10000-file job reporting" \
    "$(awk '/^job-ms /{print $2}' window.out)" 50 " ms"
awk '/^job-seconds /{printf "    the job took %.1f s\n", $2}' window.out
# The same window sharing two CPUs with an xz job of one large file, whose threads would take
# both if they ran at the window's priority.
two_cpus=$(taskset -pc $$ | sed 's/.*: //' | awk -F, '{
    for (i = 1; i <= NF && n < 2; i++) {
        split($i, r, "-"); last = (r[2] == "" ? r[1] : r[2])
        for (c = r[1]; c <= last && n < 2; c++) printf "%s%d", (n++ ? "," : ""), c
    } }')
QT_QPA_PLATFORM=offscreen taskset -c "$two_cpus" "$here/build/bench_window_stall" \
    "$work/window-xz" xz >window-xz.out 2>window-xz.err || { cat window-xz.err >&2; exit 1; }
report "window: longest stall, xz job on 2 CPUs" \
    "$(awk '/^xz-ms /{print $2}' window-xz.out)" 50 " ms"
awk '/^xz-seconds /{printf "    the job took %.1f s\n", $2}' window-xz.out
fi

# ---- the window's start: exec to the main window mapped, against a bare Qt window -------------
# As a desktop starts it: on a private Xvfb server with a session bus of its own (dbus-run-session),
# the suite by the desktop entry's own command (its Exec line, the field code dropped, pointing at
# this build's window program) and by the `orvane` command, each program started RUNS times (10 by
# default), interleaved; the time runs from the exec to the server's notice that the window is
# mapped. The figures are the medians of each side.
if wants window-start; then
cmake --build "$here/build" --parallel "$(nproc)" --target bench_bare_window bench_window_start >/dev/null
mkdir -p start-cwd
entry_command=()
for word in $(sed -n 's/^Exec=//p' "$here/packaging/orvane.desktop" | head -n 1); do
    case $word in
        %[fFuU]) ;;
        */orvane_window) entry_command+=("$here/build/orvane_window") ;;
        *) entry_command+=("$word") ;;
    esac
done
[ "${entry_command[0]:-}" = "$here/build/orvane_window" ] ||
    { echo "the desktop entry does not start orvane_window: ${entry_command[*]}" >&2; exit 1; }
start_times() {  # program [argument...]: one line of milliseconds per run, from a fresh per-user folder
    (cd start-cwd && XDG_DATA_HOME="$work/start-data" xvfb-run -a -s "-screen 0 1280x1024x24" \
        dbus-run-session -- "$here/build/bench_window_start" "Orvane Encryptor Suite" 1 "$@" 2>/dev/null)
}
bare_runs=() entry_runs=() orvane_runs=()
for _ in $(seq 1 "${RUNS:-10}"); do
    bare_runs+=("$(start_times "$here/build/bench_bare_window")")
    entry_runs+=("$(start_times "${entry_command[@]}")")
    orvane_runs+=("$(start_times "$orvane")")
done
median_of() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
bare_ms=$(median_of "${bare_runs[@]}")
entry_ms=$(median_of "${entry_runs[@]}")
orvane_ms=$(median_of "${orvane_runs[@]}")
printf "    window start: %.0f ms by the desktop entry (%s), %.0f ms by orvane, %.0f ms for a bare Qt window (median of %d)\n" \
    "$entry_ms" "${entry_command[*]#"$here/build/"}" "$orvane_ms" "$bare_ms" "${#bare_runs[@]}"
report "window start by the desktop entry / bare Qt window" \
    "$(awk -v a="$entry_ms" -v b="$bare_ms" 'BEGIN{print a/b}')" 1.5
awk -v a="$orvane_ms" -v b="$bare_ms" \
    'BEGIN{printf "    window start by the orvane command / bare Qt window: %.3f\n", a/b}'
fi

# ---- cancellation: SIGINT part-way through a 1 GiB file, to the command's return ---------------
# Each figure is the time from the signal to the end of the process, which must end with 130 and
# leave no temporary file. The signal comes 1.5 s into a compressed job (the xz encoder's threads
# are busy by then), once 256 MiB are written for the quick uncompressed ones, and half a second
# into the shredding of an original. The compressed pairs that the decrypt figures open are made
# at level 1 beforehand (the decompressor's speed hardly depends on it).
if wants cancel; then
{ seq 1 9000000 || true; } | head -c 67108864 >part.txt
for _ in $(seq 1 16); do cat part.txt; done >cancel.txt
rm part.txt
cancel_sum=$(sha256sum <cancel.txt)

# Waits for the moment to signal the job $pid: "after SECONDS", "written FOLDER" (a temporary
# file of 256 MiB below it) or "shredding FOLDER" (an original moved aside there for shredding).
moment() {
    local kind=$1 arg=$2 deadline=$((SECONDS + 600))
    case $kind in
        after) sleep "$arg"; return ;;
        written) until [ -n "$(find "$arg" -name '.*.part-*' -size +268435455c 2>/dev/null)" ]; do
                kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ] || return 1; sleep 0.01; done ;;
        shredding) until compgen -G "$arg/.*.shred-*" >/dev/null; do
                kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ] || return 1; sleep 0.01; done
            sleep 0.5 ;;
    esac
}
# Runs the command after the moment's two words, signals it at that moment and prints the seconds
# from the signal to its return.
interrupted() {
    local kind=$1 arg=$2; shift 2
    "$@" >/dev/null 2>"$work/stderr" &
    pid=$!
    moment "$kind" "$arg" || { echo "the job ended before its moment: $*" >&2; cat "$work/stderr" >&2; return 1; }
    local sent=$EPOCHREALTIME status=0
    kill -INT "$pid"
    wait "$pid" || status=$?
    local back=$EPOCHREALTIME
    [ "$status" = 130 ] || { echo "status $status instead of 130: $*" >&2; return 1; }
    awk -v a="$sent" -v b="$back" 'BEGIN{print b-a}'
}
no_temporaries() {  # folder...
    local left; left=$(find "$@" -name '.*.part-*' -o -name '.*.shred-*' 2>/dev/null || true)
    [ -z "$left" ] || { echo "left behind: $left" >&2; exit 1; }
}

for name in "No Compression" Gzip Bzip2 LZMA; do
    tag=${name// /-}
    moment_of_encrypt=(after 1.5); moment_of_decrypt=(after 1.5)
    [ "$name" = "No Compression" ] && moment_of_encrypt=(written "enc-$tag") moment_of_decrypt=(written "dec-$tag")
    t=$(interrupted "${moment_of_encrypt[@]}" "$orvane" encrypt -i cancel.txt -o "enc-$tag" -a AES -c "$name" --key-file sym.key)
    no_temporaries "enc-$tag"
    [ -z "$(find "enc-$tag" -type f 2>/dev/null)" ] || { echo "a pair was left in enc-$tag" >&2; exit 1; }
    report "cancel: $name encrypt of 1GiB" "$t" 1 " s"
    "$orvane" encrypt -i cancel.txt -o "pair-$tag" -a AES -c "$name" -l 1 --key-file sym.key >/dev/null
    t=$(interrupted "${moment_of_decrypt[@]}" "$orvane" decrypt -i "pair-$tag" -o "dec-$tag" --key-file sym.key)
    no_temporaries "dec-$tag" "pair-$tag"
    [ -z "$(find "dec-$tag" -type f 2>/dev/null)" ] || { echo "an output was left in dec-$tag" >&2; exit 1; }
    report "cancel: $name decrypt of 1GiB" "$t" 1 " s"
    rm -rf "enc-$tag" "pair-$tag" "dec-$tag"
done

mkdir shred-in
cp cancel.txt shred-in/cancel.bin
t=$(interrupted shredding shred-in "$orvane" encrypt -i shred-in/cancel.bin -o shred-out -a AES \
    --key-file sym.key --delete-original --shred-passes 3)
[ -z "$(ls -A shred-in)" ] || { echo "the shredding left files: $(ls -A shred-in)" >&2; exit 1; }
report "cancel: 3-pass shred of 1GiB" "$t" 1 " s"
"$orvane" decrypt -i shred-out -o shred-back --key-file sym.key >/dev/null
[ "$(sha256sum <shred-back/cancel.bin)" = "$cancel_sum" ] || { echo "the pair does not open to the original" >&2; exit 1; }
[ "$(sha256sum <cancel.txt)" = "$cancel_sum" ] || { echo "the original changed" >&2; exit 1; }
rm -rf shred-in shred-out shred-back cancel.txt
fi

# ---- hostile sidecars: 8 pairs at the largest key derivation settings, each with its own salt ---
# Sealed by the independent writer (1 GiB, 16 passes, 16 lanes each). `verify` on the folder is
# sent SIGINT 3 s in, in the middle of a derivation: the time from the signal to the end of the
# process and its peak memory. Then the folder verified to the end: one derivation at a time fits
# the job's budget of 1 GiB, so its peak memory stays near that.
if wants hostile-kdf; then
mkdir hostile-in hostile
for i in 1 2 3 4 5 6 7 8; do printf 'hostile %s\n' "$i" >"hostile-in/pair$i.txt"; done
printf '%s\n' hostile-in/*.txt | xargs -P 2 -I{} /usr/bin/python3 "$here/tests/format/pair_reader.py" \
    seal {} hostile --password pw --kdf 1048576,16,16

/usr/bin/time -f '%M' -o "$work/time" "$orvane" verify -i hostile --password pw >/dev/null 2>"$work/stderr" &
timer=$!
sleep 3
job=$(cat "/proc/$timer/task/$timer/children")
sent=$EPOCHREALTIME status=0
kill -INT "$job"
wait "$timer" || status=$?
back=$EPOCHREALTIME
[ "$status" = 130 ] || { echo "status $status instead of 130 for the interrupted verify" >&2; cat "$work/stderr" >&2; exit 1; }
report "hostile-kdf: SIGINT 3 s into verify, to exit" "$(awk -v a="$sent" -v b="$back" 'BEGIN{print b-a}')" 1 " s"
# The last line: time puts the exit status of a command that failed before it.
report "hostile-kdf: peak memory of the interrupted verify" "$(tail -n1 "$work/time" | awk '{print $1/1024}')" 1126.4 " MiB"

t=$(timed "$orvane" verify -i hostile --password pw)
printf "    hostile-kdf: 8 pairs verified to the end in %.1f s\n" "$t"
report "hostile-kdf: peak memory of verify to the end" "$(awk '{print $1/1024}' "$work/rss")" 1126.4 " MiB"
rm -rf hostile-in hostile
fi

# ---- recipients: 1 GiB for three keys against a symmetric key file; a list changed on 1,000 pairs
# The change runs on 2 cores with every payload unreadable (mode 000): it must not need one byte.
if wants recipients; then
for name in r1 r2 r3; do
    openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$name.pem" 2>/dev/null
done
head -c 1073741824 /dev/urandom >big.bin
keep_min() { awk -v a="$1" -v b="$2" 'BEGIN{print (b=="" || a<b) ? a : b}'; }
sym="" three=""
for _ in 1 2 3; do
    rm -rf enc_sym enc_three
    sym=$(keep_min "$(timed "$orvane" encrypt -i big.bin -o enc_sym -a AES --format 2 --key-file sym.key)" "$sym")
    three=$(keep_min "$(timed "$orvane" encrypt -i big.bin -o enc_three -a AES --recipient r1.pem --recipient r2.pem --recipient r3.pem)" "$three")
done
rm -rf enc_sym enc_three big.bin
report "recipients: 1GiB to 3 recipients / key file" "$(awk -v a="$three" -v b="$sym" 'BEGIN{print a/b}')" 1.05

mkdir -p small
for i in $(seq 1 1000); do printf 'file %d\n' "$i" >"small/$i.txt"; done
"$orvane" encrypt -i small -o small_enc -a AES --recipient r1.pem >/dev/null 2>&1
find small_enc -name '*.enc' -exec chmod 000 {} +
added=$(timed taskset -c 0,1 "$orvane" recipients -i small_enc --add r2.pem --key-file r1.pem)
[ "$(grep -c "$(openssl pkey -in r2.pem -pubout -outform DER | sha256sum | cut -c1-64)" <("$orvane" recipients -i small_enc --list 2>/dev/null))" = 1000 ] ||
    { echo "recipients --add did not reach every pair" >&2; exit 1; }
report "recipients: --add on 1,000 pairs, 2 cores" "$added" 2 " s"
rm -rf small small_enc r1.pem r2.pem r3.pem
fi
