# shellcheck shell=bash
# Makes the colour benchmark's clips, none drawn by Torvel: photographs that ship with Debian's
# scikit-image package (taken from the package file, which is not installed) and ffmpeg's own
# sources. Each clip becomes numbered PNG frames (CLIP/frame_NNN.png) for the peers and a
# ".san" file packed from a lossless APNG for Torvel; all play at 10 frames a second.
#   pan      a 130-frame 160x120 pan over a photograph (coffee)
#   zoom     40 frames of ffmpeg's Mandelbrot zoom, 320x240
#   drift    40 frames of ffmpeg's drifting gradients, 320x240: colours change in every frame
#   huecat   40 frames of a photograph (chelsea) whose hues turn a little every frame, 300x225
#   keyed    60 frames of a small photograph moving over a green key colour, transparent, 128x96
#   screen   export_clips' screen-like clip, 640x480 (already in the folder)
# Sourced by export_bench.sh from its work folder; uses $cli.
quality_clips() {
  apt-get download python3-skimage >/dev/null 2>&1 || {
    echo "export_bench: cannot fetch the python3-skimage package for its photographs" >&2
    exit 1
  }
  dpkg -x python3-skimage_*.deb skimage
  local photos=skimage/usr/lib/python3/dist-packages/skimage/data
  clip_from pan 130 -loop 1 -i "$photos/coffee.png" -vf "crop=160:120:n*3:n*2"
  clip_from zoom 40 -f lavfi -i "mandelbrot=s=320x240:r=10"
  clip_from drift 40 -f lavfi -i "gradients=s=320x240:r=10:speed=0.03:n=6:seed=7"
  clip_from huecat 40 -loop 1 -i "$photos/chelsea.png" -vf "scale=300:225,hue=h=n*4:s=1+n/40"
  clip_from keyed 60 -f lavfi -i "color=c=0x00ff00:s=128x96:r=10" -loop 1 \
    -i "$photos/astronaut.png" -filter_complex "[1]scale=48:48[s];[0][s]overlay=x=mod(n*3\,80):y=24+mod(n\,9)"
  # shellcheck disable=SC2154 # cli is the sourcing benchmark's
  # Keyed: its green corner colour is transparent, and the peers get the frames with that alpha.
  "$cli" pack keyed.apng keyed.san --interval 100 --transparent >/dev/null
  "$cli" export keyed.san keyed.apng >/dev/null
  rm keyed/*.png
  ffmpeg -v error -y -i keyed.apng -pix_fmt rgba -start_number 0 keyed/frame_%03d.png
}

# clip_from NAME FRAMES FFMPEG-INPUT...: the clip's PNG frames and its ".san" file.
clip_from() {
  local name=$1 count=$2
  shift 2
  mkdir -p "$name"
  ffmpeg -v error -y "$@" -frames:v "$count" -pix_fmt rgb24 -start_number 0 \
    "$name/frame_%03d.png"
  ffmpeg -v error -y -framerate 10 -i "$name/frame_%03d.png" -plays 0 -f apng "$name.apng"
  "$cli" pack "$name.apng" "$name.san" --interval 100 >/dev/null
}
