#!/usr/bin/env bash
# Fails when a source includes a layer above its own (see DESIGN.md).
set -u
root=${1:-.}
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
[ -d engine ]   && check engine   'app/|ui/|importer/|helper/|platform/appkit/|QtWidgets|QWidget|QApplication|QMainWindow|QDialog' 'windows or the layers above it'
[ -d platform ] && check platform 'engine/|app/|ui/|importer/|helper/' 'the layers above it'
[ -d platform/foundation ] && check platform/foundation 'platform/(graphics|text|appkit|print|services)/|QtGui|QtWidgets|QImage|QWidget' 'graphics or widgets'
[ -d platform/graphics ] && check platform/graphics 'platform/(text|appkit|print|services)/|QtWidgets|QWidget' 'widgets'
[ -d app/view ]  && check app/view  'app/tools/|app/shell/|ui/' 'the tools, the shell or the panels'
[ -d app/tools ] && check app/tools 'app/shell/|ui/' 'the shell or the panels'
[ -d ui ]        && check ui        'app/shell/' 'the shell'
[ -d importer ]  && check importer  'app/|ui/|platform/(appkit|graphics|text|print|services)/|QtWidgets' 'windows'
[ -d helper ]    && check helper    'Q[A-Za-z]|platform/|engine/|app/|ui/' 'Qt or the program'
exit $status
