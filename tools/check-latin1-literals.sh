#!/bin/sh
# Fails when a QLatin1String, QLatin1StringView, QLatin1Char or _L1 literal holds a non-ASCII
# character: the UTF-8 bytes of the source are then read as Latin-1 and never match the text
# ("SİL" becomes "SÄ°L"). Non-ASCII text belongs in QStringLiteral("...") or u"...".
# Usage: check-latin1-literals.sh FOLDER_OR_FILE...  (folders: their .cpp and .h files)
export LC_ALL=C
pattern='QLatin1(String|StringView|Char)\s*[({]\s*(u8)?("[^"]*|'"'"'[^'"'"']*)[\x80-\xff]|"[^"]*[\x80-\xff][^"]*"_L1'
status=0
for target in "$@"; do
    if [ -d "$target" ]; then
        grep -rnP --include='*.cpp' --include='*.h' "$pattern" "$target" && status=1
    else
        grep -nP "$pattern" "$target" && status=1
    fi
done
[ "$status" -eq 0 ] && echo "no non-ASCII Latin-1 literals"
exit "$status"
