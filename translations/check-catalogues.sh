#!/bin/sh
# Each catalogue holds every text of the programs, translated: lupdate finds no text in the sources
# that the catalogue lacks, nor a text it keeps that the sources lost, and lrelease finds none
# unfinished. Arguments: LUPDATE LRELEASE CATALOGUE... -- LUPDATE_ARGUMENTS...
set -eu
lupdate=$1 lrelease=$2
shift 2
catalogues=
while [ "$1" != -- ]; do
    catalogues="$catalogues $1"
    shift
done
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for catalogue in $catalogues; do
    cp "$catalogue" "$scratch/check.ts"
    updated=$("$lupdate" "$@" -ts "$scratch/check.ts" 2>&1)
    released=$("$lrelease" "$scratch/check.ts" -qm "$scratch/check.qm" 2>&1)
    echo "$catalogue:"
    echo "$updated"
    echo "$released"
    case "$updated" in
    *"(0 new and"*) ;;
    *) echo "FAIL: the sources hold texts that $catalogue lacks (run the quillday_translations_lupdate target)"; status=1 ;;
    esac
    if grep -q 'type="vanished"\|type="obsolete"' "$scratch/check.ts"; then
        echo "FAIL: $catalogue keeps texts that the sources no longer have"
        status=1
    fi
    case "$released" in
    *" 0 unfinished)"*) ;;
    *) echo "FAIL: $catalogue has unfinished translations"; status=1 ;;
    esac
    case "$released" in
    *Ignored*) echo "FAIL: $catalogue has untranslated texts"; status=1 ;;
    esac
done
exit $status
