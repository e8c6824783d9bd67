#!/usr/bin/env bash
# Export against the usual tools, whole processes side by side in one run (hyperfine), on the
# three animations of export_clips: GIF against ffmpeg's two-pass palette GIF (time, size, and
# the PSNR of the decoded frames to the source frames, by ffmpeg's psnr filter), WebP against
# img2webp -lossless, APNG against ffmpeg's APNG. Prints one "name: value" line per figure.
# The peers (ffmpeg, webp, hyperfine) are installed for the benchmark only.
# Usage: bench/export_bench.sh BUILD_DIR
# Goals: GIF at least as fast as ffmpeg, a PSNR at least 1 dB above ffmpeg's on screen and photo,
# a file no larger; WebP no slower than img2webp and no larger; APNG at most a third of ffmpeg's
# time and no larger.
#
# Then colour per byte on clips no one here made (quality_clips.sh), beside gifski (its Linux
# binary from the npm package, fetched into the work folder unless GIFSKI names one): Torvel's
# GIFs at qualities 100, 80, 60 and 40 against gifski's quality-size curve and ffmpeg
# (quality_curve.py, decoded by Pillow), the GIF export's wall time against ffmpeg's and gifski's
# at quality 90, and lossy WebP at quality 75 against img2webp -lossy -q 75.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/peer_bench.sh"
source "$here/quality_clips.sh"
peer_bench_start export_bench "ffmpeg webp hyperfine python3-pil npm" ffmpeg img2webp hyperfine npm
cli=$build/src/cli/torvel-cli
python=/usr/bin/python3  # Debian's, with Pillow and numpy

psnr() {
  ffmpeg -v info -i "$1" -framerate 10 -i "$2/frame_%03d.png" \
    -lavfi "[0:v]format=rgb24[a];[1:v]format=rgb24[b];[a][b]psnr" -f null - 2>&1 |
    sed -n 's/.*PSNR.* average:\([0-9.inf]*\).*/\1/p'
}
size() { stat -c %s "$1"; }

palette='split[a][b];[a]palettegen[p];[b][p]paletteuse'
for clip in sprite screen photo; do
  frames="-framerate 10 -i $clip/frame_%03d.png"
  read -r ours theirs < <(means --warmup 1 --min-runs 10 "$cli export $clip.san t.gif" \
    "ffmpeg -v error -y $frames -vf '$palette' f.gif")
  echo "gif_${clip}_seconds: $ours (ffmpeg $theirs, ratio $(ratio "$ours" "$theirs"))"
  echo "gif_${clip}_bytes: $(size t.gif) (ffmpeg $(size f.gif))"
  echo "gif_${clip}_psnr_db: $(psnr t.gif "$clip") (ffmpeg $(psnr f.gif "$clip"))"

  read -r ours theirs < <(means --warmup 1 --min-runs 10 "$cli export $clip.san t.webp" \
    "img2webp -lossless -loop 0 -d 100 $clip/frame_*.png -o f.webp")
  echo "webp_${clip}_seconds: $ours (img2webp $theirs, ratio $(ratio "$ours" "$theirs"))"
  echo "webp_${clip}_bytes: $(size t.webp) (img2webp $(size f.webp))"

  read -r ours theirs < <(means --warmup 1 --min-runs 10 "$cli export $clip.san t.apng" \
    "ffmpeg -v error -y $frames -plays 0 -f apng f.apng")
  echo "apng_${clip}_seconds: $ours (ffmpeg $theirs, ratio $(ratio "$ours" "$theirs"))"
  echo "apng_${clip}_bytes: $(size t.apng) (ffmpeg $(size f.apng))"
done

if [ -z "${GIFSKI:-}" ]; then
  npm install --silent --prefix npm gifski >/dev/null
  GIFSKI=$PWD/npm/node_modules/gifski/bin/debian/gifski
fi
quality_clips
clips="pan zoom drift huecat keyed screen"
"$python" "$here/quality_curve.py" "$cli" "$GIFSKI" $clips

for clip in $clips; do
  frames=$(ls "$clip"/frame_*.png)
  read -r ours ffmpeg gifski < <(means --warmup 1 --min-runs 5 -N "$cli export $clip.san t.gif" \
    "ffmpeg -v error -y -framerate 10 -i $clip/frame_%03d.png -vf $palette f.gif" \
    "$GIFSKI -q --quality 90 --fps 10 -o g.gif $(echo $frames)")
  echo "gif_${clip}_export_seconds: $ours (ffmpeg $ffmpeg, ratio $(ratio "$ours" "$ffmpeg");" \
    "gifski q90 $gifski, ratio $(ratio "$ours" "$gifski"))"

  read -r ours theirs < <(means --warmup 1 --min-runs 5 -N "$cli export $clip.san t.webp --quality 75" \
    "img2webp -lossy -q 75 -loop 0 -d 100 $(echo $frames) -o f.webp")
  echo "webp_q75_${clip}_seconds: $ours (img2webp $theirs, ratio $(ratio "$ours" "$theirs"))"
  # ImageMagick, which decodes the WebP files here, composes transparent frames wrongly.
  psnr_of() { [ "$clip" = keyed ] && echo "(not measured)" || "$python" "$here/quality_curve.py" --psnr "$1" "$clip"; }
  echo "webp_q75_${clip}_bytes_psnr: $(size t.webp) $(psnr_of t.webp)" \
    "(img2webp $(size f.webp) $(psnr_of f.webp))"
done
