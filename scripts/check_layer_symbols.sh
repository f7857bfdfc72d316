#!/usr/bin/env bash
# Fails when an engine object calls or reads something that only a layer above its own defines (the calls that
# pass the include check because a lower layer declares what a higher one defines), or when an engine header
# declares a function or variable that only a layer above its own defines, called or not.
# Reads the built objects of every engine source with nm and gives each strong definition the layer of its
# object; names each undefined symbol that no object of its own layer or of a layer below defines; lists the
# prototypes and extern variables of every engine header with universal-ctags and names each whose name only a
# higher layer defines. Weak and unique definitions (inline functions, templates, vtables) are left out: every
# object that uses them carries its own copy. Names defined nowhere (deleted, inline, never built) are left out too.
# Usage: scripts/check_layer_symbols.sh [build folder]   (default: build, as .ci/run makes it)
# Layers, bottom to top:
#   host core ui landscape flight raster files scene render landfiles script panels commands app
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
layers=(host core ui landscape flight raster files scene render landfiles script panels commands app)
if [ ! -d "$build/engine/CMakeFiles" ]; then
  echo "layer symbol check: no engine build in '$build' (build it first)"
  exit 2
fi
if ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "layer symbol check: universal-ctags is missing (scripts/setup.sh installs it)"
  exit 2
fi
# One line per engine object: its layer, its source (engine/ left off) and the object file. An object the build has
# not made, or made before its source last changed, would give a wrong answer, so it stops the check.
list=$(mktemp)
symbols=$(mktemp)
declared=$(mktemp)
trap 'rm -f "$list" "$symbols" "$declared"' EXIT
missing=0
while IFS= read -r source; do
  rel=${source#engine/}
  object=""
  for candidate in "$build"/engine/CMakeFiles/*.dir/"$rel".o; do
    [ -f "$candidate" ] && object=$candidate
  done
  if [ -z "$object" ]; then echo "$source: no object in $build (build it first)"; missing=1; continue; fi
  if [ "$source" -nt "$object" ]; then echo "$source: changed since $object was built"; missing=1; continue; fi
  printf '%s\t%s\t%s\n' "${rel%%/*}" "$rel" "$object" >> "$list"
done < <(git ls-files -co --exclude-standard engine | grep -E '\.cpp$')
if [ "$missing" -ne 0 ]; then echo "layer symbol check: the build in '$build' is not up to date"; exit 2; fi

# nm -A prints "object:address type name"; the address is blank for undefined symbols. Names are demangled.
cut -f3 "$list" | xargs nm -A -C > "$symbols"
# One line per declaration in an engine header: the header, the kind, the enclosing class or namespace (empty at
# file scope) and the name. Prototypes cover free and member functions, extern variables and class members the
# rest (a member that is no static one has no symbol, so it never matches).
git ls-files -co --exclude-standard engine | grep -E '\.h$' |
  ctags --languages=C++ --map-C++=+.h --kinds-C++=pxm --fields=+Z -L - -x \
        --_xformat='%{input}	%{kind}	%{scope}	%{name}' > "$declared"

awk -v order="${layers[*]}" -v list="$list" -v declared="$declared" '
# The qualified name of a demangled symbol without its parameter list, qualifiers and ABI tags, spaces dropped
# ("Grid::at(int, int) const" gives "Grid::at", "Host::operator=(Host const&)" gives "Host::operator=").
function base_name(s,    depth, i, c) {
  gsub(/\[abi:[a-z0-9]+\]/, "", s)
  while (sub(/ (const|volatile|&|&&)$/, "", s)) {}
  if (substr(s, length(s)) == ")") {
    depth = 0
    for (i = length(s); i > 0; --i) {
      c = substr(s, i, 1)
      if (c == ")") ++depth
      else if (c == "(" && --depth == 0) break
    }
    if (i > 1) s = substr(s, 1, i - 1)
  }
  gsub(/ /, "", s)
  return s
}
BEGIN {
  n = split(order, names, " ")
  for (i = 1; i <= n; ++i) rank[names[i]] = i
  FS = "\t"
  while ((getline line < list) > 0) {
    split(line, f, "\t")
    layer_of[f[3]] = f[1]
    source_of[f[3]] = f[2]
  }
  FS = " "
}
{
  colon = index($0, ":")
  object = substr($0, 1, colon - 1)
  rest = substr($0, colon + 1)
  type = substr(rest, 18, 1)
  name = substr(rest, 20)
  layer = layer_of[object]
  if (layer == "" || name == "") next
  if (type == "U") {
    used[++uses] = object SUBSEP name
  } else if (type ~ /^[TDBRCGSI]$/) {
    # The lowest layer that defines the name, and every layer that does; the same by name alone for the headers.
    if (!(name in lowest) || rank[layer] < rank[lowest[name]]) lowest[name] = layer
    if (index(" " definers[name] " ", " " layer " ") == 0) definers[name] = definers[name] (definers[name] == "" ? "" : " ") layer
    base = base_name(name)
    if (!(base in base_lowest) || rank[layer] < rank[base_lowest[base]]) base_lowest[base] = layer
    if (index(" " base_definers[base] " ", " " layer " ") == 0) base_definers[base] = base_definers[base] (base_definers[base] == "" ? "" : " ") layer
    if (!(base in shown)) shown[base] = name
  }
}
END {
  bad = 0
  for (i = 1; i <= uses; ++i) {
    split(used[i], u, SUBSEP)
    object = u[1]; name = u[2]
    if (!(name in lowest)) continue  # defined outside the engine (libraries, the front end)
    layer = layer_of[object]
    if (rank[lowest[name]] > rank[layer]) {
      d = definers[name]; gsub(" ", ",", d)
      printf "%s -> %s: %s\n", source_of[object], d, name | "sort"
      bad = 1
    }
  }
  close("sort")
  FS = "\t"
  while ((getline line < declared) > 0) {
    split(line, f, "\t")
    header = f[1]; sub(/^engine\//, "", header)
    layer = header; sub(/\/.*/, "", layer)
    base = (f[3] == "" ? "" : f[3] "::") f[4]
    gsub(/ /, "", base)
    if (!(layer in rank) || !(base in base_lowest)) continue  # defined nowhere in the engine
    if (rank[base_lowest[base]] > rank[layer]) {
      d = base_definers[base]; gsub(" ", ",", d)
      printf "%s declares %s: %s\n", header, d, shown[base] | "sort -u"
      bad = 1
    }
  }
  close("sort -u")
  exit bad
}' "$symbols" && status=0 || status=$?
if [ "$status" -ne 0 ]; then echo "layer symbol check failed (order: ${layers[*]})"; exit 1; fi
echo "layer symbol check passed (order: ${layers[*]})"
