#!/usr/bin/env bash
# Fails when a source includes a header of a layer above its own. The layers, lowest first:
# support, foundation, engine, keys | plugin_host, cli | gui, app. Nothing includes app/.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A allowed=(
    [support]="support"
    [foundation]="foundation support"
    [engine]="engine foundation support"
    [keys]="keys engine foundation support"
    [plugin_host]="plugin_host foundation support"
    [plugins]="plugins plugin_host support"
    [cli]="cli keys plugin_host engine foundation support"
    [gui]="gui keys plugin_host engine foundation support"
    [tests]="tests support foundation engine keys plugin_host plugins cli gui"
    [bench]="bench support foundation engine keys plugin_host cli gui"
    [tools]="tools"
)
status=0
while IFS= read -r line; do
    file=${line%%:*}
    layer=${file%%/*}
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
    [[ $target == */* ]] || continue
    target_layer=${target%%/*}
    [[ $layer == app ]] && continue
    if [[ " ${allowed[$layer]:-} " != *" $target_layer "* ]]; then
        echo "$file includes $target: $layer may not reach $target_layer" >&2
        status=1
    fi
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | xargs grep -H -E '^#include "' || true)
exit $status
