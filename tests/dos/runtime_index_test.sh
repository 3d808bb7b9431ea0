#!/usr/bin/env bash
# The runtime's index in docs/porting.md agrees with the kit's headers:
# every provided and host name compiles with its header and links in a
# program that uses them all (built with quorvex-cc), and every refused
# name stops the compile with an error that names it.
# Usage: runtime_index_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
cc=$build/quorvex-cc-build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The rows: | `name` | kind | `<header>` | state |
sed -n '/<!-- runtime index: begin -->/,/<!-- runtime index: end -->/p' "$src/docs/porting.md" |
  grep '^| `' | sed -E 's/^\| `([^`]*)` \| ([a-z]+) \| `<([^>]*)>` \| ([a-z]+) \|$/\1|\2|\3|\4/' >rows
[[ -s rows ]] || fail "no runtime index in docs/porting.md"
if bad=$(grep -v '^[^|]*|\(function\|macro\|variable\|type\)|[^|]*|\(provided\|host\|refused\)$' rows); then
  fail "rows the test cannot read: $bad"
fi

# One file per header with every provided and host name of it.
n=0
while IFS='|' read -r name kind header state; do
  [[ $state == refused ]] && continue
  f=uses_$(tr -c 'a-z0-9\n' _ <<<"$header").c
  [[ -e $f ]] || printf '#include <%s>\n' "$header" >"$f"
  n=$((n + 1))
  case $kind in
  function | variable) printf 'void *use_%d = (void *)&%s;\n' "$n" "$name" >>"$f" ;;
  macro) printf '#ifndef %s\n#error "%s is not a macro of <%s>"\n#endif\n' "$name" "$name" "$header" >>"$f" ;;
  type) printf 'int size_%d = (int)sizeof(%s);\n' "$n" "$name" >>"$f" ;;
  esac
done <rows
printf 'int main(void) { return 0; }\n' >main.c
"$cc" -o uses ./uses_*.c main.c 2>build.err || fail "the provided and host names do not build and link: $(grep -E 'error|undefined' build.err | head -20)"

# Each refused name alone: its use is an error that names it.
refused=0
while IFS='|' read -r name kind header state; do
  [[ $state == refused ]] || continue
  refused=$((refused + 1))
  printf '#include <%s>\nint main(void) { (void)(%s(0)); return 0; }\n' "$header" "$name" >refused.c
  if "$cc" -o refused refused.c 2>refused.err; then fail "$name of <$header> is listed as refused but builds"; fi
  # The refusal itself, "NAME: reason", not another error on the way.
  grep -q "error: .*$name: " refused.err || fail "$name: not refused by name: $(grep error refused.err | head -3)"
done <rows
echo "runtime index: $n names provided or the host's, $refused refused, as the table says"
