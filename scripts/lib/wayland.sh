# shellcheck shell=bash
# Sourced, after desktop.sh, by the shell scripts that start a Wayland desktop of their own (the
# demo run of scripts/run --wayland, scripts/with-wayland): sway on its headless backend with the
# pixman renderer (no GPU, no screen), Xwayland for the X11 clients, and the stop of both by
# process id. sway refuses to run as root, so as root the session runs as the unprivileged user
# nobody (setpriv), and so does every program started into it through wayland_run: Xwayland lets in
# only the user it runs as, and MIT-SHM shares memory only with that user's segments. As any other
# user the session runs as that user. The functions set these variables:
#
#   wayland_runtime   the session's XDG_RUNTIME_DIR (mode 0700, owned by the session's user)
#   wayland_home      the session's HOME
#   wayland_pid       sway's process id (it leads a process group of its own, with Xwayland)
#   wayland_display   sway's WAYLAND_DISPLAY
#   wayland_swaysock  sway's IPC socket (SWAYSOCK, for swaymsg)
#   desktop_display   Xwayland's ":N", also exported as DISPLAY once it answers
#   desktop_error     why the last start failed (the functions then return 1)
#
#   source "$root/scripts/lib/desktop.sh"
#   source "$root/scripts/lib/wayland.sh"
#   trap 'wayland_stop' EXIT
#   wayland_start "$work" 1280x1024 || fail "$desktop_error"
#   wayland_run xprop -root
#   wayland_command as_user; "${as_user[@]}" setsid chromium --ozone-platform=x11 ... &
#
# The scratch folder gets the log (sway.log), sway's configuration, the session's HOME
# (wayland-home/) and runtime folder (wayland-runtime/); wayland_start lets the session's user pass
# through it, and wayland_share gives folders in it to that user.

wayland_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wayland_runtime=""
wayland_home=""
wayland_pid=""
wayland_display=""
wayland_swaysock=""
wayland_user=""
[[ $(id -u) -eq 0 ]] && wayland_user=nobody

# The programs a Wayland desktop needs, one a word.
wayland_tools() {
  echo sway Xwayland xprop setpriv
}

# Gives the folders (and what is in them) to the session's user, so that its programs can read
# and write there.
wayland_share() { # folder...
  [[ -n $wayland_user ]] || return 0
  chown -R "$wayland_user:" "$@"
}

# Fills the array named by its argument with the words that run a command as the session's user,
# in the session's environment: its HOME, runtime folder, WAYLAND_DISPLAY and DISPLAY, and the
# caller's PATH; nothing else of the caller's environment goes along but the variables named in
# wayland_keep (e.g. "XDG_CONFIG_HOME SPW_X"). Each word execs the next, so that a command started
# in the background through them has the process id $! names. The folders in the array
# wayland_reach (the checkout, the build folder) are opened to that user where a folder above them
# is closed to others, in a mount namespace of the command's own (lib/open-folders): nothing
# changes on the disk.
wayland_keep=""
wayland_reach=()
wayland_command() { # name of the array
  local -n _words=$1
  local name
  _words=()
  if [[ -n $wayland_user ]]; then
    if [[ ${#wayland_reach[@]} -gt 0 ]]; then
      _words=(unshare --mount --propagation private
        "$wayland_lib/open-folders" "${wayland_reach[@]}" --)
    fi
    _words+=(setpriv --reuid="$wayland_user" --regid="$(id -g "$wayland_user")" --clear-groups)
  fi
  _words+=(env -i "PATH=$PATH" "HOME=$wayland_home" "XDG_RUNTIME_DIR=$wayland_runtime"
    "WAYLAND_DISPLAY=$wayland_display" "DISPLAY=$desktop_display" "SWAYSOCK=$wayland_swaysock"
    "XDG_SESSION_TYPE=wayland"
    "LANG=${LANG:-C.UTF-8}")
  for name in $wayland_keep; do
    [[ -n ${!name+set} ]] && _words+=("$name=${!name}")
  done
  return 0
}

# Runs a command as the session's user, in the session's environment (wayland_command).
wayland_run() { # command, arguments...
  local words
  wayland_command words
  "${words[@]}" "$@"
}

# Whether Xwayland answers on $desktop_display (asked as the session's user).
wayland_x_ready() {
  wayland_run xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}

# Starts sway on the headless backend with one output of the size WxH and Xwayland, and waits up
# to fifteen seconds until Xwayland answers and sway manages its windows. Windows float where they
# ask to be (as on a desktop with a stacking window manager) and have no borders or title bars.
wayland_start() { # scratch folder, WxH
  local dir=$1 size=$2 _
  dir=$(cd "$dir" && pwd)
  wayland_runtime=$dir/wayland-runtime
  wayland_home=$dir/wayland-home
  mkdir -p "$wayland_runtime" "$dir/wayland-home"
  chmod 0700 "$wayland_runtime"
  chmod a+x "$dir"
  # wlroots makes the folder of the X11 sockets itself when it is missing, owned by the session's
  # user and closed to others; made here it is the usual sticky folder every user may use.
  [[ -d /tmp/.X11-unix ]] || { mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix; }
  # sway runs the exec line once Xwayland's display is known, with DISPLAY, WAYLAND_DISPLAY and
  # SWAYSOCK set: the line writes them where this script waits for them.
  cat >"$dir/sway.conf" <<CONF
xwayland force
output HEADLESS-1 resolution $size position 0 0
default_border none
default_floating_border none
for_window [class=".*"] floating enable
focus_follows_mouse no
# A program asking for another window to come to the front (_NET_ACTIVE_WINDOW) gets it, as under
# an X11 window manager; sway would only mark the window urgent.
focus_on_window_activation focus
exec sh -c 'echo "\$DISPLAY \$WAYLAND_DISPLAY \$SWAYSOCK" >"$wayland_runtime/names.part" && mv "$wayland_runtime/names.part" "$wayland_runtime/names"'
CONF
  wayland_share "$wayland_runtime" "$dir/wayland-home" "$dir/sway.conf"
  rm -f "$wayland_runtime/names"
  local launch=(env -i "PATH=$PATH" "HOME=$dir/wayland-home" "XDG_RUNTIME_DIR=$wayland_runtime"
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$dir/sway.conf")
  if [[ -n $wayland_user ]]; then
    setsid setpriv --reuid="$wayland_user" --regid="$(id -g "$wayland_user")" --clear-groups \
      "${launch[@]}" >"$dir/sway.log" 2>&1 &
  else
    setsid "${launch[@]}" >"$dir/sway.log" 2>&1 &
  fi
  wayland_pid=$!
  for _ in $(seq 150); do
    [[ -s $wayland_runtime/names ]] && break
    kill -0 "$wayland_pid" 2>/dev/null || { desktop_error="sway ended at start"; return 1; }
    sleep 0.1
  done
  [[ -s $wayland_runtime/names ]] \
    || { desktop_error="sway did not start Xwayland within 15 seconds"; return 1; }
  read -r desktop_display wayland_display wayland_swaysock <"$wayland_runtime/names"
  for _ in $(seq 150); do
    wayland_x_ready && break
    sleep 0.1
  done
  wayland_x_ready || { desktop_error="Xwayland did not answer within 15 seconds"; return 1; }
  export DISPLAY=$desktop_display
}

# Moves the X window with the id ID (a number) so that its top-left corner is at (X, Y). sway
# places a floating window itself (in the middle of the screen) and answers an X11 program's own
# request to move it by putting it back there; a move through sway's IPC stays.
wayland_move_window() { # id, x, y
  wayland_run swaymsg "[id=$1] move position $2 $3" >/dev/null
}

# Stops sway with its process group (Xwayland goes with it).
wayland_stop() {
  stop_by_pid "$wayland_pid" 1
  wayland_pid=""
}
