#!/usr/bin/env bash
# The gallery of docs/gallery: every template and every test print, printed to PDF by the
# station in a temporary program folder, page 1 rendered at 150 dpi, and an index page.
#   bash tools/gallery.sh
# Needs pdftoppm (poppler-utils). The pictures are committed so that anyone can look at every
# document without building the station.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KLB_BUILD_DIR:-$root/build}
output=$root/docs/gallery

command -v pdftoppm >/dev/null || { echo "pdftoppm is missing: apt-get install poppler-utils" >&2; exit 1; }
[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target klb_gallery >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/programa" "$work/pdf"
cp -a "$root/assets/relatorios" "$root/assets/img" "$work/programa/"

status=0
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
    "$build/tools/gallery/klb_gallery" "$work/programa" "$work/pdf" 2>"$work/log.txt" || status=$?
# The offscreen platform's notes on window hints say nothing about the documents.
grep -v -e "^This plugin does not support" -e "^QStandardPaths:" "$work/log.txt" >&2 || true

rm -f "$output"/*.png
mkdir -p "$output/tests"
rm -f "$output"/tests/*.png
{
    echo "# Gallery"
    echo
    echo "Page 1 of every template and every test print, printed to PDF by the station and"
    echo "rendered at 150 dpi. Made by \`bash tools/gallery.sh\`; the records are the test prints'"
    echo "sample records (TesteKlb.xml of the layout code), changed only where the options say."
    echo "\"printer ...\" means the template is reached only on a thermal printer of that size: the"
    echo "job went to a fake printer of that paper whose pages were written to PDF. Every document"
    echo "is printed as a station prints with the print tab's defaults (NovosModelos on, letters"
    echo "with indicia) and the sample customer logo (img/amostra.png); \"old models\" means"
    echo "NovosModelos off. The variants that change a label (no contract, neighbour delivery,"
    echo "3rd copy) have pictures of their own. The clock stands at 13/12/2026."
    echo
    echo "## Templates"
    echo
    echo "| template | layout code | options | picture |"
    echo "|---|---|---|---|"
} >"$work/README.md"
tests=$'\n## Test prints\n\n| test print | layout code | options | picture |\n|---|---|---|---|\n'
while IFS=$'\t' read -r name code options kind caption; do
    if [ "$kind" = template ]; then
        pdftoppm -png -gray -r 150 -f 1 -l 1 -singlefile "$work/pdf/$name.pdf" "$output/$name"
        echo "| \`$name.lrf\` | $code | $options | [$name.png]($name.png) |" >>"$work/README.md"
    else
        pdftoppm -png -gray -r 150 -f 1 -l 1 -singlefile "$work/pdf/$name.pdf" "$output/tests/$name"
        tests+="| $caption (\`${name#test-}\`) | $code | $options | [$name.png](tests/$name.png) |"$'\n'
    fi
done <"$work/pdf/manifest.tsv"
printf '%s' "$tests" >>"$work/README.md"
cp "$work/README.md" "$output/README.md"
echo "gallery: $(ls "$output"/*.png | wc -l) templates, $(ls "$output"/tests/*.png | wc -l) test prints in $output"
exit $status
