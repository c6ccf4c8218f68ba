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
#   desktop_display   Xwayland's ":N", also exported as DISPLAY once it answers
#   desktop_error     why the last start failed (the functions then return 1)
#
#   source "$root/scripts/lib/desktop.sh"
#   source "$root/scripts/lib/wayland.sh"
#   trap 'wayland_stop' EXIT
#   wayland_start "$work" 1280x1024 || fail "$desktop_error"
#   wayland_run chromium --ozone-platform=x11 ...
#
# The scratch folder must be one the session's user can pass through (wayland_share gives it to
# that user); it gets the log (sway.log), the session's HOME (wayland-home/) and runtime folder.

wayland_runtime=""
wayland_home=""
wayland_pid=""
wayland_display=""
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

# Runs a command as the session's user, in the session's environment: its HOME, runtime folder,
# WAYLAND_DISPLAY and DISPLAY, and the caller's PATH; nothing else of the caller's environment goes
# along but the variables named in wayland_keep (e.g. "XDG_CONFIG_HOME SPW_X"). The command stays
# in the caller's process group unless started with setsid.
wayland_keep=""
wayland_run() { # command, arguments...
  local environment=(env -i "PATH=$PATH" "HOME=$wayland_home"
    "XDG_RUNTIME_DIR=$wayland_runtime" "WAYLAND_DISPLAY=$wayland_display"
    "DISPLAY=$desktop_display" "XDG_SESSION_TYPE=wayland" "LANG=${LANG:-C.UTF-8}")
  local name
  for name in $wayland_keep; do
    [[ -n ${!name+set} ]] && environment+=("$name=${!name}")
  done
  if [[ -n $wayland_user ]]; then
    setpriv --reuid="$wayland_user" --regid="$(id -g "$wayland_user")" --clear-groups \
      "${environment[@]}" "$@"
  else
    "${environment[@]}" "$@"
  fi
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
  # sway runs the exec line once Xwayland's display is known, with DISPLAY and WAYLAND_DISPLAY set:
  # the line writes them where this script waits for them.
  cat >"$dir/sway.conf" <<CONF
xwayland force
output HEADLESS-1 resolution $size position 0 0
default_border none
default_floating_border none
for_window [class=".*"] floating enable
focus_follows_mouse no
exec sh -c 'echo "\$DISPLAY \$WAYLAND_DISPLAY" >"$wayland_runtime/names.part" && mv "$wayland_runtime/names.part" "$wayland_runtime/names"'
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
  read -r desktop_display wayland_display <"$wayland_runtime/names"
  for _ in $(seq 150); do
    wayland_x_ready && break
    sleep 0.1
  done
  wayland_x_ready || { desktop_error="Xwayland did not answer within 15 seconds"; return 1; }
  export DISPLAY=$desktop_display
}

# Stops sway with its process group (Xwayland goes with it).
wayland_stop() {
  stop_by_pid "$wayland_pid" 1
  wayland_pid=""
}
