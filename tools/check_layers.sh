#!/usr/bin/env bash
# Fails when a source includes a header of a layer above its own. The layers, lowest first:
# support, foundation, engine, keys | plugin_host, cli | gui, app. Nothing includes app/.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
    xargs grep -H -E '^#include "[^"]+/' |
    awk '
BEGIN {
    allowed["support"] = "support"
    allowed["foundation"] = "foundation support"
    allowed["engine"] = "engine foundation support"
    allowed["keys"] = "keys engine foundation support"
    allowed["plugin_host"] = "plugin_host foundation support"
    allowed["plugins"] = "plugins plugin_host support"
    allowed["cli"] = "cli keys plugin_host engine foundation support"
    allowed["gui"] = "gui keys plugin_host engine foundation support"
    allowed["tests"] = "tests support foundation engine keys plugin_host plugins cli gui"
    allowed["bench"] = "bench support foundation engine keys plugin_host cli gui"
    allowed["tools"] = "tools"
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
