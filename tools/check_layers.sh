#!/usr/bin/env bash
# Fails when a source includes a header of a layer above its own. Nothing includes app/.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each folder, lowest first, and the folders it builds on directly; it may include these and
# everything they build on. A folder in parentheses lends its headers alone: a plugin module sees
# the contract header but links nothing of the plugin host.
links='
support
format       support
foundation   support
engine       format foundation
keys         engine
plugin_host  foundation
plugins      (plugin_host) support
cli          keys plugin_host
gui          keys plugin_host
bench        cli gui
tests        cli gui plugins
tools
'

git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
    xargs grep -H -E '^#include "[^"]+/' |
    awk -v links="$links" '
function reach(layer,    i, n, below, headers_only) {
    if (layer in allowed) return allowed[layer]
    allowed[layer] = layer
    n = split(direct[layer], below, " ")
    for (i = 1; i <= n; i++) {
        headers_only = gsub(/[()]/, "", below[i])
        allowed[layer] = allowed[layer] " " (headers_only ? below[i] : reach(below[i]))
    }
    return allowed[layer]
}
BEGIN {
    n = split(links, rows, "\n")
    for (i = 1; i <= n; i++) {
        if (split(rows[i], words, " ") == 0) continue
        layer = words[1]; sub(/^[ \t]*[^ \t]+[ \t]*/, "", rows[i])
        direct[layer] = rows[i]
    }
    for (layer in direct) reach(layer)
    status = 0
}
{
    file = $0; sub(/:.*/, "", file)
    layer = file; sub(/\/.*/, "", layer)
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    target_layer = target; sub(/\/.*/, "", target_layer)
    if (layer == "app") next
    if (index(" " allowed[layer] " ", " " target_layer " ") == 0) {
        print file " includes " target ": " layer " may not reach " target_layer > "/dev/stderr"
        status = 1
    }
}
END { exit status }'
