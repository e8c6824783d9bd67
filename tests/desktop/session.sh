# shellcheck shell=bash disable=SC2154 # case_name, torvel and cli are the sourcing script's
# Sourced by the end-to-end scripts: a private home, the X server and window manager, the
# waiting they all do, and the steps every case takes (start the program, Save As, check a file).
#
# A script sets case_name first and, where it uses them, work, torvel and cli. Where the window
# system differs, it defines before it starts the program:
#   window_named TITLE   succeeds while a window of that title is shown
#   focus_window TITLE   gives that window the focus
#   press COMBO...       presses keys, written as xdotool writes them (ctrl+a, F5, Return)
#   type_text TEXT       types the text
#   show_failure         (optional) adds what helps after a failure: a screenshot, a log

# Every wait is multiplied by TORVEL_TEST_TIME_SCALE (say 3 on a slow or busy machine).
time_scale=${TORVEL_TEST_TIME_SCALE:-1}
scaled() { awk -v s="$1" -v f="$time_scale" 'BEGIN { print s * f }'; }

# tries SECONDS: how many tenths of a second that is, scaled.
tries() { awk -v s="$1" -v f="$time_scale" 'BEGIN { print int(s * f * 10 + 0.5) }'; }

# wait_for SECONDS COMMAND...: until the command succeeds.
wait_for() {
  local tries
  tries=$(tries "$1")
  shift
  for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
# pause SECONDS: for what cannot be watched from outside the program (a Wayland window's title).
pause() { sleep "$(scaled "$1")"; }

# fail MESSAGE: the case failed; says why and shows what the script's show_failure adds.
fail() {
  trap - ERR
  echo "$case_name: $*" >&2
  if declare -F show_failure >/dev/null; then show_failure || true; fi
  exit 1
}
# skip REASON: the case cannot run here; ctest counts status 77 as skipped.
skip() {
  echo "$case_name: skipped: $*"
  exit 77
}
passed() { echo "$case_name: passed"; }
# wait_for_compositor PID LOG NAME SECONDS TEST...: waits for TEST to pass while the compositor
# runs. One that exits before, or right after, cannot run on this machine (sway on a root
# without /sys, for one): the case is skipped with the last lines of its log.
wait_for_compositor() {
  local pid=$1 log=$2 name=$3 tries why="did not start"
  tries=$(tries "$4")
  shift 4
  for _ in $(seq "$tries"); do
    kill -0 "$pid" 2>/dev/null || { why="exited at start" && break; }
    if "$@" >/dev/null 2>&1; then
      sleep 0.3
      kill -0 "$pid" 2>/dev/null && return 0
      why="exited at start"
      break
    fi
    sleep 0.1
  done
  skip "$name $why: $(tail -n 3 "$log" 2>/dev/null | tr '\n' ' ')"
}
# need TOOL...: skips the case unless every tool is installed.
need() {
  local tool
  for tool in "$@"; do command -v "$tool" >/dev/null || skip "$tool is not installed"; done
}

expect_equal() { [ "$1" = "$2" ] || fail "$3: got \"$1\", expected \"$2\""; }
# info_line FILE FIELD: that line of torvel-cli info about the file.
info_line() { "$cli" info "$1" | sed -n "s/^$2: //p"; }

# The programs a script started in the background; stop_programs ends them, newest first.
pids=()
stop_programs() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

# private_home FOLDER: the program's home, settings and runtime folders below FOLDER, so that
# nothing touches the real home, and none of the displays of the session the tests came from.
private_home() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/home/.config XDG_DATA_HOME=$1/home/.local/share
  export XDG_RUNTIME_DIR=$1/runtime LANG=C.UTF-8
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# start_x_server SCREEN: an Xvfb of that geometry (1024x768x24), its display in x_display once
# it answers. It must not reset when its last client leaves (as it does by default): a client
# coming in while it resets, the window manager after the first probe, is turned away.
start_x_server() {
  local file
  file=$(mktemp "$work/display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$file" >/dev/null 2>&1 &
  pids+=($!)
  wait_for 30 test -s "$file" || fail "Xvfb did not start"
  x_display=:$(cat "$file")
  wait_for 15 env DISPLAY="$x_display" xprop -root || fail "Xvfb on $x_display does not answer"
}

# start_window_manager: openbox on DISPLAY, once more if it is not up in time (seen rarely on a
# loaded machine); up means it manages the focus, which xdotool's windowactivate needs.
start_window_manager() {
  local attempt
  for attempt in 1 2; do
    openbox >>"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 15 window_manager_is_up && return 0
    kill "${pids[-1]}" 2>/dev/null || true
    echo "openbox attempt $attempt did not come up" >>"$work/openbox.log"
  done
  fail "the window manager did not start: $(cat "$work/openbox.log")"
}
window_manager_is_up() { xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW; }

# start_torvel [FILE]: starts the program, waits until its main window is the only one it shows
# (the splash panel closes after about a second) and gives that window the focus.
start_torvel() {
  "$torvel" "$@" >"$work/torvel.log" 2>&1 &
  pids+=($!)
  torvel_pid=$!
  main_title="Untitled.san - Torvel"
  [ $# -gt 0 ] && main_title="$(basename "$1") - Torvel"
  wait_for 30 window_named "$main_title" || fail "no window \"$main_title\""
  kill -0 "$torvel_pid" 2>/dev/null || fail "Torvel did not start"
  wait_for 10 only_main_window_shown || fail "the splash panel stays"
  focus_window "$main_title"
}
# Whether the program shows its main window alone; scripts that can count its windows say so
# (where they cannot, the splash panel is given its second).
only_main_window_shown() { pause 1.5; }

# save_as PATH: File > Save As through the real dialog; waits until the window names the file.
save_as() {
  press ctrl+a
  wait_for 10 window_named "Save As" || fail "no Save As dialog"
  type_text "$1"
  press Return
  wait_for 10 test -s "$1" || fail "not saved as $1"
  wait_for 10 window_named "$(basename "$1") - Torvel" || fail "the title does not name $1"
}

# The pointer of the screen pointer_screen names: xdotool's commands, each given time to arrive.
pointer() { DISPLAY=$pointer_screen xdotool "$@" && sleep "$(scaled 0.2)"; }

# middle_of COLOUR: the middle of the largest patch of that colour on $pointer_screen, as "X Y".
middle_of() {
  DISPLAY=$pointer_screen import -window root "$work/screen.png"
  convert "$work/screen.png" -fill black +opaque "$1" -morphology Erode Square:12 -format '%@' \
    info: | awk -F'[x+]' '$1 > 1 { print int($3 + $1 / 2), int($4 + $2 / 2) }'
}
shows_colour() { [ -n "$(middle_of "$1")" ]; }
# drag_to_preview: presses on the magenta drag source, moves in steps to the white of Torvel's
# preview and lets go there.
drag_to_preview() {
  local from to x0 y0 x1 y1
  wait_for 5 shows_colour magenta || fail "no drag source on the screen"
  from=$(middle_of magenta)
  to=$(middle_of white)
  [ -n "$to" ] || fail "no Torvel preview on the screen"
  read -r x0 y0 <<<"$from"
  read -r x1 y1 <<<"$to"
  pointer mousemove "$x0" "$y0"
  pointer mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    pointer mousemove $((x0 + (x1 - x0) * step / 8)) $((y0 + (y1 - y0) * step / 8))
  done
  pointer mouseup 1
}

# drag_in DRAG_SOURCE PLATFORM ARGUMENTS...: the drag source, on that Qt platform, offers what
# the arguments name, and it is dragged onto Torvel's preview, which must take it.
drag_in() {
  local source=$1 platform=$2
  shift 2
  QT_QPA_PLATFORM=$platform "$source" "$@" >"$work/drag.log" 2>&1 &
  pids+=($!)
  wait_for 10 grep -q offering "$work/drag.log" || fail "the drag source did not start"
  drag_to_preview
  wait_for 5 grep -q copied "$work/drag.log" || fail "Torvel did not take the drop of $*"
  kill "${pids[-1]}"
}
# drop_three_cells DRAG_SOURCE PLATFORM: two picture files, then a picture without a file, as
# from a web page.
drop_three_cells() {
  for colour in red blue; do convert -size 16x16 xc:$colour "$work/$colour.png"; done
  convert -size 32x32 xc:lime "$work/lime.png"
  drag_in "$1" "$2" "$work/red.png" "$work/blue.png"
  drag_in "$1" "$2" --picture "$work/lime.png"
}

# rerun_as_nobody WRAPPER SCRIPT ARGUMENTS...: as root, runs the script again as the user nobody
# (Wayland compositors refuse root or are not meant for it), through WRAPPER (words, or none),
# and exits with its status. The build may lie where nobody cannot reach it: the script and the
# programs among its arguments go along to a folder of the run's own, which the run finds in
# TORVEL_RERUN_WORK. Returns when not root or already rerun.
rerun_as_nobody() {
  if [ "$(id -u)" -ne 0 ] || [ -n "${TORVEL_RERUN_WORK:-}" ]; then return 0; fi
  local wrapper=$1 arguments=() argument status=0
  shift
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/bin" && cp "$(dirname "$1")/session.sh" "$work/bin/"
  for argument in "$@"; do
    if [ -f "$argument" ] && [ -x "$argument" ]; then
      cp "$argument" "$work/bin/" && argument=$work/bin/$(basename "$argument")
    fi
    arguments+=("$argument")
  done
  chown -R nobody "$work"
  # shellcheck disable=SC2086 # the wrapper is words
  runuser -u nobody -- env TORVEL_RERUN_WORK="$work" $wrapper "${arguments[@]}" || status=$?
  exit $status
}

# x11_desktop SCREEN: an X server of that geometry with a window manager, as DISPLAY, and the
# window system's steps done with xdotool; main is the main window once start_torvel is done.
x11_desktop() {
  start_x_server "$1"
  export DISPLAY=$x_display
  pointer_screen=$DISPLAY
  start_window_manager
  window_named() { xdotool search --onlyvisible --name "^$1\$" | head -1 | grep .; }
  focus_window() {
    main=$(window_named "$1")
    activate "$main"
  }
  activate() { wait_for 10 xdotool windowactivate --sync "$1" || fail "cannot focus window $1"; }
  press() { xdotool key --clearmodifiers "$@"; }
  type_text() { xdotool type --delay 10 "$1"; }
  only_main_window_shown() { [ "$(xdotool search --onlyvisible --class torvel | wc -l)" -eq 1 ]; }
}
