#!/usr/bin/env bash
# Uses the real program as a person would, on an X server with a window manager: xdotool presses
# the keys and types into Qt's real dialogs, xclip is the other program on the clipboard.
# Usage: desktop_test.sh BUILD_DIR TORVEL TORVEL_CLI CASE, CASE being one of
#   paste-png        a PNG another program copied becomes a cell
#   image-strip      Paste Special > Image Strip cuts the picture into the count typed
#   save-over        Save As onto an existing file asks exactly once, then replaces it
#   copy-out         a copied cell reaches another program as a PNG of the cell's size
#   automatic-paste  three pictures copied while another window has focus become three cells
#   automatic-paste-screenshots  ten full-HD pictures copied that way become ten cells
#   new-after-flip   after Flip, New and Paste, the check boxes show the new animation's state
#   open-gif         File > Open's dialog opens an animated GIF, and Save writes it beside it
#   dark-palette     with a dark desktop palette the status panels, cell list and About read well
#   scale-2          at a scale factor of 2 a cell is shown in whole screen pixels, never blended
#   drop-files       two picture files, then a picture without a file, dragged from another
#                    program become three cells
set -Eeuo pipefail
source "$(dirname "$0")/session.sh"
build=$1
torvel=$2
cli=$3
case_name=$4
samples=$build/data/support

work=$(mktemp -d)
cleanup() {
  stop_programs
  rm -rf "$work"
}
trap cleanup EXIT
trap 'fail "the command on line $LINENO failed"' ERR
show_failure() {
  xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/  window: /' >&2
  import -window root "$build/desktop-$case_name.png" 2>/dev/null &&
    echo "  screenshot: $build/desktop-$case_name.png" >&2
}

# A home of its own, the real X11 platform, an X server and a window manager.
private_home "$work"
screen=1024x768x24
[ "$case_name" = scale-2 ] && screen=2048x1536x24  # room for the window at twice the size
x11_desktop $screen

# copy_picture FILE: another program puts a PNG on the clipboard and stays to serve it.
copy_picture() {
  xclip -selection clipboard -t image/png -i "$1" 2>/dev/null &
  pids+=($!)
  wait_for 5 sh -c 'xclip -selection clipboard -t TARGETS -o | grep -q image/png'
}

# collect_copied_pictures SIZE COLOUR...: with automatic paste on, another window has the focus
# while a picture of each colour (a gradient to black, of that size) is copied; the animation
# collected is saved as collected.san.
collect_copied_pictures() {
  local size=$1 colour
  shift
  start_torvel
  press F5
  xmessage -name other "Another program" &
  pids+=($!)
  wait_for 10 window_named other || wait_for 10 window_named xmessage || fail "no other window"
  other=$(xdotool search --onlyvisible --class xmessage | head -1)
  activate "$other"
  for colour in "$@"; do
    convert -size "$size" "gradient:$colour-black" "$work/$colour.png"
    copy_picture "$work/$colour.png"
    # The program looks twice a second, takes the picture and empties the clipboard.
    wait_for 10 clipboard_is_empty || fail "the $colour picture was not taken"
  done
  activate "$main"
  press F5
  save_as "$work/collected.san"
}

clipboard_is_empty() { ! xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q image/png; }

# contrast PICTURE GEOMETRY: for that part of the picture, "RATIO LUMINANCE": the contrast ratio
# (as web guidelines count it) between its commonest colour, the background, and the colour that
# stands out from it most, the text; then the background's relative luminance.
contrast() {
  convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- |
    awk -F'[(),:]+' '
      function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
      { n[NR] = $1 + 0; l[NR] = 0.2126 * lin($3) + 0.7152 * lin($4) + 0.0722 * lin($5)
        if (n[NR] > n[bg]) bg = NR }
      END {
        for (i in l) {
          r = (l[i] > l[bg] ? l[i] + 0.05 : l[bg] + 0.05) / (l[i] > l[bg] ? l[bg] + 0.05 : l[i] + 0.05)
          if (r > best) best = r
        }
        printf "%.1f %.2f\n", best, l[bg]
      }'
}
# stands_out PICTURE GEOMETRY: the text there stands out from its background by at least 4.5.
stands_out() {
  local measured
  measured=$(contrast "$1" "$2")
  awk -v r="${measured% *}" 'BEGIN { exit !(r >= 4.5) }'
}
readable() { stands_out "$1" "$2" || fail "$3: contrast only $(contrast "$1" "$2" | cut -d' ' -f1)"; }
# shot NAME [WINDOW]: a screenshot of the window (the main one unless named) as $work/NAME.png.
shot() { import -window "${2:-$main}" "$work/$1.png"; }
# shot_until_readable NAME GEOMETRY WHAT [WINDOW]: screenshots until the text there is readable.
shot_until_readable() {
  wait_for 5 shot_stands_out "$1" "$2" "${4:-$main}" || readable "$work/$1.png" "$2" "$3"
}
shot_stands_out() { shot "$1" "$3" && stands_out "$work/$1.png" "$2"; }
# titled TITLE WHAT: waits for a window of that title, failing with "no WHAT".
titled() { wait_for 10 window_named "$1" || fail "no $2"; }

case $case_name in
  drop-files)
    start_torvel
    drop_three_cells "$build/tests/torvel-drag-source" xcb
    activate "$main"
    save_as "$work/dropped.san"
    expect_equal "$(info_line "$work/dropped.san" cells)" 3 "cells"
    ;;
  paste-png)
    convert -size 40x30 xc:'#3366cc' "$work/picture.png"
    copy_picture "$work/picture.png"
    start_torvel
    press ctrl+v
    save_as "$work/pasted.san"
    expect_equal "$(info_line "$work/pasted.san" cells)" 1 "cells"
    expect_equal "$(info_line "$work/pasted.san" "cell size")" 40x30 "cell size"
    ;;
  image-strip)
    convert -size 60x20 xc:red -fill blue -draw 'rectangle 20,0 39,19' \
      -fill lime -draw 'rectangle 40,0 59,19' "$work/strip.png"
    copy_picture "$work/strip.png"
    start_torvel
    press F4
    titled "Image Strip" "Image Strip question"
    press ctrl+a && type_text 3 && press Return
    save_as "$work/strip.san"
    expect_equal "$(info_line "$work/strip.san" cells)" 3 "cells"
    expect_equal "$(info_line "$work/strip.san" "cell size")" 20x20 "cell size"
    ;;
  save-over)
    cp "$samples/Bouncing Ball.san" "$work/ours.san"
    cp "$samples/Walking Figure.san" "$work/theirs.san"
    start_torvel "$work/ours.san"
    press ctrl+a
    titled "Save As" "Save As dialog"
    type_text "$work/theirs.san"
    press Return
    titled Torvel "question before replacing the file"
    pause 0.5  # time for a second dialog to show, which must not come
    questions=$(xdotool search --onlyvisible --name . getwindowname %@ |
      grep -cv -e ' - Torvel$' -e '^Torvel$' || true)
    expect_equal "$questions" 0 "other dialogs beside Torvel's question"
    press Return  # Yes
    titled "theirs.san - Torvel" "window saved over theirs.san"
    expect_equal "$("$cli" info "$work/theirs.san")" "$("$cli" info "$work/ours.san")" "replaced file"
    ;;
  copy-out)
    cp "$samples/Spinning Logo.san" "$work/logo.san"
    start_torvel "$work/logo.san"
    press ctrl+c
    # shellcheck disable=SC2016 # expanded by the inner shell
    wait_for 5 sh -c 'xclip -selection clipboard -t image/png -o > "$0/copied.png" &&
                      identify "$0/copied.png"' "$work" || fail "no PNG on the clipboard"
    expect_equal "$(identify -format '%wx%h' "$work/copied.png")" \
      "$(info_line "$work/logo.san" "cell size")" "copied picture size"
    ;;
  automatic-paste)
    collect_copied_pictures 16x16 red lime blue
    expect_equal "$(info_line "$work/collected.san" cells)" 3 "cells"
    ;;
  automatic-paste-screenshots)
    collect_copied_pictures 1920x1080 red orange yellow lime green cyan blue navy purple white
    expect_equal "$(info_line "$work/collected.san" cells)" 10 "cells"
    expect_equal "$(info_line "$work/collected.san" "cell size")" 1920x1080 "cell size"
    ;;
  open-gif)
    convert -size 16x12 -delay 20 xc:none -fill red -draw 'rectangle 2,2 9,9' \
      \( -size 16x12 xc:none -fill blue -draw 'rectangle 6,2 13,9' \) -loop 0 "$work/walk.gif"
    start_torvel
    press ctrl+o
    titled "Open" "Open dialog"
    type_text "$work/walk.gif"
    press Return
    titled "\*walk.san - Torvel" "window with the GIF opened as walk.san"
    press ctrl+s
    titled "walk.san - Torvel" "window saying walk.san was saved"
    expect_equal "$(info_line "$work/walk.san" cells)" 2 "cells"
    expect_equal "$(info_line "$work/walk.san" interval)" 200 "interval"
    expect_equal "$(info_line "$work/walk.san" transparent)" yes "transparent"
    ;;
  new-after-flip)
    # The row of the speed list and check boxes, just above the status line.
    controls() { import -window "$main" -gravity south -crop 0x26+0+18 +repage "$work/$1.png"; }
    differ() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" != 0 ]; }
    convert -size 30x30 xc:orange "$work/picture.png"
    copy_picture "$work/picture.png"
    start_torvel
    press ctrl+v
    titled "\*Untitled.san - Torvel" "window with the picture pasted"
    controls upright
    press F8
    wait_for 5 eval 'controls flipped && differ upright flipped' ||
      fail "the Flip box did not show Flip"
    press ctrl+n
    titled Torvel "question about the unsaved animation"
    press alt+n
    titled "Untitled.san - Torvel" "new animation"
    main=$(window_named "Untitled.san - Torvel")
    press ctrl+v
    titled "\*Untitled.san - Torvel" "window with the picture pasted again"
    controls again
    differ upright again && fail "the check boxes still show the previous animation's Flip"
    ;;
  dark-palette)
    # The Fusion style with a dark colour scheme, as a dark desktop theme sets it through qt6ct.
    mkdir -p "$XDG_CONFIG_HOME/qt6ct"
    printf '[Appearance]\ncustom_palette=true\nstyle=Fusion\ncolor_scheme_path=%s\n' \
      /usr/share/qt6ct/colors/darker.conf >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
    export QT_QPA_PLATFORMTHEME=qt6ct
    cp "$samples/Bouncing Ball.san" "$work/ball.san"
    start_torvel "$work/ball.san"
    # The status line is the window's bottom 17 pixels: the speed panel first, the position
    # second, Automatic Paste fifth. The row numbers and the End row are at the list's top left.
    shot playing
    status=$(($(identify -format %h "$work/playing.png") - 16))
    background=$(contrast "$work/playing.png" 100x15+120+$status)
    awk -v l="${background#* }" 'BEGIN { exit !(l < 0.1) }' ||
      fail "the palette is not dark (status line luminance ${background#* })"
    readable "$work/playing.png" 100x15+4+$status "the playing speed"
    readable "$work/playing.png" 100x15+120+$status "the position"
    readable "$work/playing.png" 30x240+8+80 "the row numbers"
    press F5
    shot_until_readable collecting 130x15+470+$status "Automatic Paste switched on"
    press F5 ctrl+n
    titled "Untitled.san - Torvel" "new animation"
    main=$(window_named "Untitled.san - Torvel")
    shot still
    readable "$work/still.png" 100x15+4+$status "the still speed"
    readable "$work/still.png" 80x40+10+82 "the End row"
    # The preview's upper left, right of the list, above the guide lines.
    preview=$(convert "$work/still.png" -format '%[hex:p{w*0.35,h*0.3}]' info:)
    expect_equal "$preview" FFFFFF "the preview's background colour"
    press alt+h
    wait_for 5 eval '[ "$(xdotool search --onlyvisible --class torvel | wc -l)" -eq 2 ]' ||
      fail "the Help menu did not open"
    press a
    titled "About Torvel" "About panel"
    about=$(window_named "About Torvel")
    # The panel's text: its last three lines, at the lower left.
    shot about "$about"
    text=250x60+30+$(($(identify -format %h "$work/about.png") - 62))
    shot_until_readable about "$text" "the About panel's text" "$about"
    ;;
  scale-2)
    export QT_SCALE_FACTOR=2
    # An 8x8 cell of single red and blue pixels: any blending of neighbours shows as purple.
    convert -size 8x8 pattern:gray50 -fill blue -opaque white -fill red -opaque black \
      "$work/checker.png"
    copy_picture "$work/checker.png"
    start_torvel
    press ctrl+v
    pixels() { convert "$work/scaled.png" -fill black +opaque "$1" -fill white -opaque "$1" \
      -format '%[fx:round(mean*w*h)]' info:; }
    # The cell list and the preview each show the 32 blue pixels as 2x2 blocks of screen pixels.
    wait_for 5 eval 'shot scaled && [ "$(pixels blue)" = 256 ]' || true
    expect_equal "$(pixels blue)" 256 "blue screen pixels"
    blended=$(convert "$work/scaled.png" -fx 'r > 0.1 && b > 0.1 && g < 0.05 ? 1 : 0' \
      -format '%[fx:round(mean*w*h)]' info:)
    expect_equal "$blended" 0 "blended screen pixels"
    ;;
  *)
    echo "desktop_test.sh: unknown case $case_name" >&2
    exit 2
    ;;
esac
passed
