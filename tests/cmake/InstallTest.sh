#!/usr/bin/env bash
# Installs a build into a scratch prefix, moves the prefix, and runs the installed game and test server
# from another folder: they must find their files from their own folder, and no installed file may name
# the source or the build tree. Usage: InstallTest.sh SOURCE_DIR BUILD_DIR [CMAKE]
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
cmake=${3:-cmake}
scratch=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build_dir" --prefix "$scratch/first" --strip >/dev/null
mv "$scratch/first" "$scratch/moved"
prefix=$scratch/moved

for f in bin/quendal bin/testserver share/quendal/assets/lang.xml share/quendal/assets/config.conf \
         share/quendal/fixtures/default.json share/quendal/generated; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
[ -e "$prefix/bin/build-folders.txt" ] && fail "the build tree's note was installed"
[ -e "$prefix/share/quendal/assets/art" ] && fail "the art sources were installed"
[ -e "$prefix/share/quendal/generated/assets.stamp" ] && fail "the generator's stamp was installed"
[ -n "$(ls -A "$prefix/share/quendal/generated")" ] || fail "no generated pictures or sounds installed"
if found=$(grep -rlF -e "$source_dir" -e "$build_dir" "$prefix"); then
  fail "installed files name the trees: $found"
fi

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/quendal" --headless --frames 60 \
  >"$scratch/game.log" 2>&1 || { cat "$scratch/game.log"; fail "the installed game did not run"; }
if grep -iE "cannot (read|open|load)|no such file" "$scratch/game.log"; then
  fail "the installed game missed files of its own"
fi

"$prefix/bin/testserver" --port 0 --state "$scratch/world.json" >"$scratch/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 200); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$scratch/server.log")
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$scratch/server.log"; fail "the installed test server stopped"; }
  sleep 0.05
done
[ -n "$port" ] || fail "the installed test server did not start"
world=$(curl -sf --noproxy 127.0.0.1 "http://127.0.0.1:$port/__control/world") || fail "no answer from the test server"
grep -q "\"accounts\"" <<<"$world" || fail "the test server's world is not its fixture's: $world"
echo "installed, moved and run from $prefix"
