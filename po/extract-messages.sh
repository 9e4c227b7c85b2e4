#!/usr/bin/env bash
# Writes the message template: every text the program shows or draws, taken
# from the calls that mark it in the sources (Translate, TranslateIn,
# Translatable, Word) and from the string table resources/strings.txt, the
# start script's texts (say), and the texts of the menu entry and of the
# AppStream metadata.
#
#   po/extract-messages.sh OUTPUT.pot
set -euo pipefail
out=$(realpath -m "$1")
top=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$top"

find src resources/art resources/tools -name '*.cpp' | LC_ALL=C sort > "$tmp/files"
xgettext --language=C++ --from-code=UTF-8 --add-comments=TRANSLATORS: \
  --keyword=Translate --keyword=TranslateIn:1c,2 --keyword=Translatable --keyword=Word:1c,2 \
  --package-name=tintorel5 --package-version=4.22 --copyright-holder="Tintorel Studio" \
  --msgid-bugs-address="https://tintorel.example/" --files-from="$tmp/files" --output="$tmp/sources.pot"

# The string table: one message for each "ID<tab>TEXT" line.
awk -F '\t' '
  BEGIN { print "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n" }
  NF >= 2 {
    text = $2
    gsub(/\\/, "\\\\", text)
    gsub(/"/, "\\\"", text)
    if ($2 == "Tintorel") print "#. TRANSLATORS: the program'\''s name; keep it as it is"
    else printf "#. TRANSLATORS: text %d of the program'\''s string table\n", $1
    printf "#: resources/strings.txt:%d\n", NR
    if (text ~ /%s/) print "#, c-format"
    printf "msgid \"%s\"\nmsgstr \"\"\n\n", text
  }' resources/strings.txt > "$tmp/strings.pot"

# The start script's texts, each given to its function say; $name in them is
# one of the script's variables.
xgettext --language=Shell --from-code=UTF-8 --add-comments=TRANSLATORS: \
  --keyword= --keyword=say --flag=say:1:sh-format --output="$tmp/script.pot" scripts/tintorel5-start

# The menu entry's Name, GenericName, Comment and Keywords, and the metadata's
# texts by the AppStream project's rules (its .its file, from appstream).
xgettext --language=Desktop --from-code=UTF-8 --output="$tmp/desktop.pot" \
  resources/desktop/example.tintorel.tintorel5.desktop.in
xgettext --from-code=UTF-8 --output="$tmp/metainfo.pot" resources/desktop/example.tintorel.tintorel5.metainfo.xml

msgcat --use-first --output-file="$out" "$tmp/sources.pot" "$tmp/strings.pot" "$tmp/script.pot" \
  "$tmp/desktop.pot" "$tmp/metainfo.pot"
