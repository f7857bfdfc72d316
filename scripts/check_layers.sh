#!/usr/bin/env bash
# Fails when an engine file includes a header of a layer above its own or of an unknown folder, or when a
# file outside engine/host includes an operating-system header. Layers, bottom to top:
#   host core ui landscape flight raster files scene render landfiles script panels commands app
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(host core ui landscape flight raster files scene render landfiles script panels commands app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
# Operating-system headers that only engine/host may include.
os_headers='unistd\.h|sys/[a-z_]+\.h|fcntl\.h|dirent\.h|signal\.h|spawn\.h|strings\.h|pwd\.h|dlfcn\.h|pthread\.h|poll\.h|termios\.h|glob\.h|fnmatch\.h|windows\.h'
bad=0
files=$(git ls-files -co --exclude-standard engine | grep -E '\.(h|cpp)$')
while IFS= read -r file; do
  own=${file#engine/}; own=${own%%/*}
  if [ -z "${rank[$own]+x}" ]; then echo "$file: folder '$own' is not a layer"; bad=1; fi
done <<<"$files"
# The include lines of every file, read by one grep ("file:line:text").
while IFS= read -r hit; do
  file=${hit%%:*}; hit=${hit#*:}
  line=${hit%%:*}; inc=${hit#*:}
  own=${file#engine/}; own=${own%%/*}
  [ -z "${rank[$own]+x}" ] && continue
  if [[ $inc =~ \#[[:space:]]*include[[:space:]]*\"engine/([a-z_]+)/ ]]; then
    to=${BASH_REMATCH[1]}
    if [ -z "${rank[$to]+x}" ]; then echo "$file:$line: includes unknown folder engine/$to"; bad=1
    elif [ "${rank[$to]}" -gt "${rank[$own]}" ]; then echo "$file:$line: $own includes $to (a layer above)"; bad=1; fi
  elif [[ $inc =~ \#[[:space:]]*include[[:space:]]*\"(tests|frontend|bench)/ ]]; then
    echo "$file:$line: the engine includes ${BASH_REMATCH[1]}/"; bad=1
  fi
  if [ "$own" != host ] && [[ $inc =~ \#[[:space:]]*include[[:space:]]*\<($os_headers)\> ]]; then
    echo "$file:$line: operating-system header <${BASH_REMATCH[1]}> outside engine/host"; bad=1
  fi
done < <(xargs grep -Hn '#[[:space:]]*include' <<<"$files" || true)
if [ "$bad" -ne 0 ]; then echo "layer check failed (order: ${layers[*]})"; exit 1; fi
echo "layer check passed (order: ${layers[*]})"
