#!/usr/bin/env bash
# Makes the packed texture pages of a data folder smaller for the download, without a visible change:
# each page is palette-quantised (pngquant keeps it as it is when 256 colours cannot hold the art at the
# quality floor, e.g. long gradients) without dithering, so equal texels stay equal and a sprite's repeated edge
# in its padding keeps the edge's exact colour; then recompressed losslessly (zopflipng, about a tenth smaller than the
# packer's own zlib at its highest level). Pages an earlier packing left
# behind, which the manifest no longer names, are removed.
#   optimise_pages.sh DATA_DIR
set -euo pipefail
dir=${1:?usage: optimise_pages.sh DATA_DIR}
cd "$dir"
# the page files named in the manifest: "pages":["atlas0.png",...]
pages=$(sed -n 's/.*"pages":\[\([^]]*\)\].*/\1/p' atlas.json | tr -d '"' | tr ',' ' ')
for f in atlas*.png; do
    [ -e "$f" ] || continue
    case " $pages " in *" $f "*) ;; *) rm -f "$f" ;; esac
done
optimise() {
    local f=$1 q="$1.q.png"
    # exit 99: the quality floor cannot be met with a palette; the page stays full colour
    if pngquant --quality=70-90 --speed 3 --nofs --strip --force --output "$q" "$f"; then
        mv "$q" "$f"
    else
        rm -f "$q"
    fi
    # lossless to the byte, transparent texels included (filtering at a sprite's edge blends them in)
    zopflipng -y "$f" "$f.z.png" >/dev/null && mv "$f.z.png" "$f"
}
export -f optimise
printf '%s\n' $pages | xargs -P "$(nproc)" -I{} bash -c 'optimise "$1"' _ {}
