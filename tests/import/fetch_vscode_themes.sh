#!/bin/bash
# Fetches VS Code's own colour themes, as the npm registry publishes them, into DEST for the
# import tests; a folder that already holds these versions is kept. Fails with a message that
# says what went wrong when npm or the registry does.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 DEST" >&2
    exit 2
fi
dest=$1
# Pinned, so that the tests' expected colours stay those of the files fetched.
packages=(
    @codingame/monaco-vscode-theme-defaults-default-extension@37.6.1
    @codingame/monaco-vscode-theme-monokai-default-extension@36.0.0
    @codingame/monaco-vscode-theme-solarized-dark-default-extension@21.6.0
    @codingame/monaco-vscode-theme-solarized-light-default-extension@21.6.0
    @codingame/monaco-vscode-theme-abyss-default-extension@21.6.0
    @codingame/monaco-vscode-theme-quietlight-default-extension@21.6.0
    @codingame/monaco-vscode-theme-kimbie-dark-default-extension@21.6.0
    @codingame/monaco-vscode-theme-red-default-extension@21.6.0
    @codingame/monaco-vscode-theme-tomorrow-night-blue-default-extension@21.6.0
)
stamp=$dest/fetched
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${packages[*]}" ]; then
    exit 0
fi
if ! command -v npm >/dev/null; then
    echo "$0: npm is not installed; the VS Code theme tests need it to fetch the themes" >&2
    exit 1
fi
rm -rf "$dest"
mkdir -p "$dest/packed"
# Only the packages' own files are wanted, not their dependencies: npm pack fetches the
# tarballs alone. A slow registry gets a bounded wait.
if ! (cd "$dest/packed" && npm pack --loglevel=error --fetch-timeout=60000 --fetch-retries=2 \
    --fetch-retry-mintimeout=2000 --fetch-retry-maxtimeout=10000 \
    "${packages[@]}") >"$dest/npm.log" 2>&1; then
    cat "$dest/npm.log" >&2
    echo "$0: npm could not fetch the VS Code theme packages (see above); is the registry reachable?" >&2
    exit 1
fi
for tarball in "$dest"/packed/*.tgz; do
    # codingame-monaco-vscode-theme-abyss-default-extension-21.6.0.tgz -> theme-abyss
    name=$(basename "$tarball" | sed -E 's/^codingame-monaco-vscode-(theme-.*)-default-extension-.*$/\1/')
    mkdir -p "$dest/$name"
    tar -xzf "$tarball" -C "$dest/$name" --strip-components=1
done
rm -rf "$dest/packed"
echo "${packages[*]}" >"$stamp"
