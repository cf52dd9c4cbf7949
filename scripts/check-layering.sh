#!/usr/bin/env bash
# Fails when a source includes a layer above its own (see DESIGN.md). Given a build folder,
# also fails when an engine library needs a symbol that only a folder above it defines.
set -u
root=${1:-.}
build=${2:-}
cd "$root" || exit 2
status=0
check() { # folder, forbidden include pattern, what
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" "$1" 2>/dev/null)
  if [ -n "$hits" ]; then
    printf '%s must not include %s:\n%s\n' "$1" "$3" "$hits"
    status=1
  fi
}
[ -d engine ]   && check engine   'app/|shell/|ui/|importer/|helper/|platform/appkit/|QtWidgets|QWidget|QApplication|QMainWindow|QDialog' 'windows or the layers above it'
[ -d platform ] && check platform 'engine/|app/|shell/|ui/|importer/|helper/' 'the layers above it'
[ -d platform/foundation ] && check platform/foundation 'platform/(graphics|text|appkit|print|services)/|QtGui|QtWidgets|QImage|QWidget' 'graphics or widgets'
[ -d platform/graphics ] && check platform/graphics 'platform/(text|appkit|print|services)/|QtWidgets|QWidget' 'widgets'
[ -d app/view ]  && check app/view  'app/tools/|shell/|ui/' 'the tools, the shell or the panels'
[ -d app ]       && check app       'shell/|ui/' 'the shell or the panels'
[ -d ui ]        && check ui        'shell/' 'the shell'
[ -d importer ]  && check importer  'app/|shell/|ui/|platform/(appkit|graphics|text|print|services)/|QtWidgets' 'windows'
[ -d helper ]    && check helper    'Q[A-Za-z]|platform/|engine/|app/|shell/|ui/' 'Qt or the program'

# The engine's order and its one exception, as CMakeLists.txt writes them.
engine_list() { # variable name: its quoted entries, one a line
  sed -n "/^set($1\$/,/)/p" CMakeLists.txt | grep -o '"[^"]*"' | tr -d '"'
}
mapfile -t order < <(engine_list QUILLON_ENGINE_ORDER)
read -r exception_low exception_high <<<"$(sed -n 's/^set(QUILLON_ENGINE_EXCEPTION "\(.*\)")$/\1/p' CMakeLists.txt)"
if [ ${#order[@]} -eq 0 ]; then
  echo 'CMakeLists.txt has no QUILLON_ENGINE_ORDER'
  exit 2
fi
declare -A rank
for i in "${!order[@]}"; do
  for folder in ${order[$i]}; do rank[$folder]=$i; done
done
for dir in engine/*/; do
  dir=${dir%/}
  if [ -z "${rank[$dir]+set}" ]; then
    printf '%s is not in the engine order of CMakeLists.txt\n' "$dir"
    status=1
  fi
done
# Folders a folder must not reach: its own line's others and every later line's.
above() {
  local folder=$1 other
  for other in "${!rank[@]}"; do
    [ "$other" = "$folder" ] && continue
    [ "${rank[$other]}" -lt "${rank[$folder]}" ] && continue
    [ "$folder" = "$exception_low" ] && [ "$other" = "$exception_high" ] && continue
    printf '%s\n' "$other"
  done
}
for folder in "${!rank[@]}"; do
  [ -d "$folder" ] || continue
  higher=$(above "$folder" | paste -sd'|')
  [ -n "$higher" ] && check "$folder" "(${higher})/" 'the engine folders after it'
done

# The built libraries: an undefined symbol of a folder's library that no folder at or below
# it defines, but a folder above it does, is a call against the order.
if [ -n "$build" ]; then
  lib() { printf '%s/libquillon_%s.a' "$build" "${1//\//_}"; }
  defined=$(mktemp)
  trap 'rm -f "$defined"' EXIT
  for folder in "${!rank[@]}"; do
    [ -f "$(lib "$folder")" ] || continue
    nm -g --defined-only "$(lib "$folder")" 2>/dev/null \
      | awk -v f="$folder" 'NF == 3 { print $3, f }' >>"$defined"
  done
  for folder in "${!rank[@]}"; do
    [ -f "$(lib "$folder")" ] || continue
    allowed=$(for other in "${!rank[@]}"; do
      if [ "$other" = "$folder" ] || [ "${rank[$other]}" -lt "${rank[$folder]}" ] \
        || { [ "$folder" = "$exception_low" ] && [ "$other" = "$exception_high" ]; }; then
        printf '%s\n' "$other"
      fi
    done | paste -sd' ')
    hits=$(nm -A -u "$(lib "$folder")" 2>/dev/null \
      | awk -v allowed="$allowed" -v defined="$defined" '
          BEGIN {
            n = split(allowed, a, " "); for (i = 1; i <= n; ++i) ok[a[i]] = 1
            while ((getline line < defined) > 0) {
              split(line, d, " ")
              if (d[2] in ok) low[d[1]] = 1; else high[d[1]] = d[2]
            }
          }
          $NF in high && !($NF in low) {
            object = $1; sub(/:$/, "", object); sub(/^.*:/, "", object)
            print "  " object " needs " $NF " of " high[$NF]
          }' | sort -u)
    if [ -n "$hits" ]; then
      printf '%s must not call the engine folders after it:\n%s\n' "$folder" "$hits"
      status=1
    fi
  done
fi
exit $status
