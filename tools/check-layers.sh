#!/bin/sh
# Fails when a folder of src/ includes a header from a level above its own: the folders below
# the windows include no window folder and no app/, and the window folders do not include app/
# (app/ sets, at start, the hooks through which the lower folders reach the windows). A folder
# in none of the lists fails too, so a new one cannot go unchecked.
# A test rather than a configure-time check: CMake reads the sources only when it configures,
# while this runs with every test run, in a fraction of a second, and names the offending lines.
# Usage: check-layers.sh SRC_FOLDER
export LC_ALL=C
src="$1"
[ -d "$src" ] || { echo "usage: $0 SRC_FOLDER"; exit 2; }
below='common data grids hardware platform utility widgets keyboards session till'
windows='customers login menus products reports sales themes users'
top='app'
status=0

for folder in "$src"/*/; do
    name="$(basename "$folder")"
    case " $below $windows $top " in
    *" $name "*) ;;
    *) echo "$src/$name/: a folder of no level (add it to a list in $0)"; status=1 ;;
    esac
done

# forbid FOLDERS INCLUDED: no file in FOLDERS includes a header of INCLUDED.
forbid() {
    included="$(echo "$2" | tr ' ' '|')"
    for folder in $1; do
        [ -d "$src/$folder" ] || continue
        grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($included)/" "$src/$folder" \
            && status=1
    done
}
forbid "$below" "$windows $top"
forbid "$windows" "$top"

[ "$status" -eq 0 ] && echo "no folder includes a level above its own"
exit "$status"
