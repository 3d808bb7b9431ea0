#!/usr/bin/env bash
# tools/compat_corpus.sh on a tiny corpus of this project's own programs
# (tests/tools/corpus_programs) laid out as the search tool's snapshots: a
# git work tree and a bare git folder, one repository named but absent.
# The table says what built and ran and why not; without a manifest or
# without snapshots the script says so and ends 0.
# Usage: compat_corpus_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
command -v git >/dev/null || { echo "git is missing: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
tool=$src/tools/compat_corpus.sh
cc=$build/quorvex-cc-build
g() { git -c user.name=corpus -c user.email=corpus@example.invalid -c init.defaultBranch=main "$@"; }

# alice/games: a work tree with .git (HELLO.C in a folder of its own, CRASH.C at the top).
mkdir -p "$work/snap/alice+games/repo/HELLO"
cp "$src/tests/tools/corpus_programs/HELLO.C" "$work/snap/alice+games/repo/HELLO/"
cp "$src/tests/tools/corpus_programs/CRASH.C" "$work/snap/alice+games/repo/"
(cd "$work/snap/alice+games/repo" && g init -q && g add -A && g commit -qm corpus)
# bob/tools: a bare git folder, as fetch leaves one.
mkdir -p "$work/bob"
cp "$src/tests/tools/corpus_programs/OWNHDR.C" "$work/bob/"
(cd "$work/bob" && g init -q && g add -A && g commit -qm corpus)
g clone -q --bare "$work/bob" "$work/snap/bob+tools/repo"

cat >"$work/manifest" <<'LIST'
# test corpus
alice/games|HELLO/HELLO.C|game
alice/games|CRASH.C|utility
alice/games|GONE.C|utility
bob/tools|OWNHDR.C|utility
carol/absent|MAIN.C|menu
LIST

"$tool" -j 2 -o "$work/table.md" "$cc" "$work/manifest" "$work/snap" 2>"$work/stderr" || fail "the script failed: $(cat "$work/stderr")"
cat "$work/table.md"
row() {  # row REPOSITORY PROGRAM REST: the table has that row
  grep -qF "| $1 | \`$2\` | $3" "$work/table.md" || fail "no row '| $1 | $2 | $3' in the table"
}
row alice/games HELLO/HELLO.C "game | yes | yes |  |"
row alice/games CRASH.C "utility | yes | no | aborted: giving up |"
row alice/games GONE.C "utility | not in the snapshot | - | - |"
row bob/tools OWNHDR.C "utility | no | - | missing header absent.h |"
row carol/absent MAIN.C "menu | no snapshot | - | - |"
grep -q "^5 programs: 2 build, 1 run.$" "$work/table.md" || fail "the summary: $(head -1 "$work/table.md")"
grep -qF "| 1 | aborted: giving up |" "$work/table.md" || fail "the causes by class"
grep -qF "| 1 | missing header (the program's own, or its project's include folders) |" "$work/table.md" ||
  fail "the causes by class"

# Without a manifest, and without snapshots: said, and status 0.
out=$("$tool" "$cc" "$work/no-such-manifest" "$work/snap") || fail "no manifest: status $?"
grep -q "no manifest" <<<"$out" || fail "no manifest: $out"
mkdir "$work/empty"
out=$("$tool" "$cc" "$work/manifest" "$work/empty") || fail "no snapshots: status $?"
grep -q "no snapshots" <<<"$out" || fail "no snapshots: $out"
echo "corpus script: table as expected"
