# shellcheck shell=bash
# Sourced, after desktop.sh, by the scripts that start a headless GNOME session of their own (the
# native Wayland tests, scripts/run --demo --wayland --native, scripts/with-gnome): a private
# session bus, PipeWire with WirePlumber, and mutter as a Wayland compositor without a screen, a
# GPU or an X server, on one virtual monitor. The bus starts the desktop portal and its GNOME
# backend itself when a program first asks for them, so it is started with the session's variables
# already set. Everything runs as the calling user and is stopped by process id.
#
#   gnome_runtime   the session's XDG_RUNTIME_DIR (a fresh folder, mode 0700)
#   gnome_home      the session's HOME
#   gnome_bus       the session bus's address (DBUS_SESSION_BUS_ADDRESS)
#   gnome_display   mutter's WAYLAND_DISPLAY
#   gnome_pids      the process ids of the bus, pipewire, wireplumber and mutter (each leads a
#                   process group of its own; the bus's group holds the portals it started)
#   desktop_error   why the last start failed (the functions then return 1)
#
#   source "$root/scripts/lib/desktop.sh"
#   source "$root/scripts/lib/gnome.sh"
#   trap 'gnome_stop' EXIT
#   gnome_start "$work" 1280x1024 || fail "$desktop_error"
#   gnome_run firefox-esr ... &
#
# The scratch folder gets the logs (gnome-*.log), the session's HOME (gnome-home/) and runtime
# folder (gnome-runtime/).

gnome_runtime=""
gnome_home=""
gnome_bus=""
gnome_display=""
gnome_pids=()

# The programs a GNOME session needs, one a word.
gnome_tools() {
  echo dbus-daemon pipewire wireplumber mutter gdbus /usr/libexec/xdg-desktop-portal \
    /usr/libexec/xdg-desktop-portal-gnome
}

# Fills the array named by its argument with the words that run a command in the session's
# environment: its HOME, runtime folder, bus, WAYLAND_DISPLAY and the caller's PATH, no DISPLAY
# (the session has no X server); nothing else of the caller's environment goes along but the
# variables named in gnome_keep.
gnome_keep=""
gnome_command() { # name of the array
  local -n _words=$1
  local name
  _words=(env -i "PATH=$PATH" "HOME=$gnome_home" "XDG_RUNTIME_DIR=$gnome_runtime"
    "DBUS_SESSION_BUS_ADDRESS=$gnome_bus" "WAYLAND_DISPLAY=$gnome_display"
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=memory
    "LANG=${LANG:-C.UTF-8}")
  for name in $gnome_keep; do
    [[ -n ${!name+set} ]] && _words+=("$name=${!name}")
  done
  return 0
}

# Runs a command in the session's environment (gnome_command).
gnome_run() { # command, arguments...
  local words
  gnome_command words
  "${words[@]}" "$@"
}

# Starts one of the session's daemons in a process group of its own, its output into the log.
gnome_daemon() { # log file, command...
  local log=$1 words
  shift
  gnome_command words
  setsid "${words[@]}" "$@" >"$log" 2>&1 &
  gnome_pids+=("$!")
}

# Whether the bus answers the name (asked on the session's bus).
gnome_has_name() { # name
  gnome_run gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}

# Waits up to ten seconds for the test to succeed while the process lives.
gnome_wait() { # pid, what (for the error), test command...
  local pid=$1 what=$2 _
  shift 2
  for _ in $(seq 100); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || { desktop_error="$what ended at start"; return 1; }
    sleep 0.1
  done
  desktop_error="$what did not come up within 10 seconds"
  return 1
}

# Starts the session with one virtual monitor of the size WxH and waits until mutter offers its
# screen-cast and remote-desktop interfaces and its Wayland socket.
gnome_start() { # scratch folder, WxH
  local dir=$1 size=$2
  dir=$(cd "$dir" && pwd)
  gnome_runtime=$dir/gnome-runtime
  gnome_home=$dir/gnome-home
  mkdir -p "$gnome_runtime" "$gnome_home"
  chmod 0700 "$gnome_runtime"
  gnome_bus=unix:path=$gnome_runtime/bus
  gnome_display=wayland-spw
  gnome_pids=()
  gnome_daemon "$dir/gnome-bus.log" dbus-daemon --config-file=/usr/share/dbus-1/session.conf \
    --address="$gnome_bus" --nofork --nopidfile
  gnome_wait "${gnome_pids[0]}" "the session bus" test -S "$gnome_runtime/bus" || return 1
  gnome_wait "${gnome_pids[0]}" "the session bus" gnome_has_name org.freedesktop.DBus || return 1
  gnome_daemon "$dir/gnome-pipewire.log" pipewire
  gnome_wait "${gnome_pids[1]}" pipewire test -S "$gnome_runtime/pipewire-0" || return 1
  gnome_daemon "$dir/gnome-wireplumber.log" wireplumber
  gnome_daemon "$dir/gnome-mutter.log" mutter --headless --wayland --no-x11 \
    --wayland-display="$gnome_display" --virtual-monitor "$size"
  gnome_wait "${gnome_pids[3]}" mutter gnome_has_name org.gnome.Mutter.RemoteDesktop || return 1
  gnome_wait "${gnome_pids[3]}" mutter test -S "$gnome_runtime/$gnome_display" || return 1
}

# Answers the desktop portal's dialog as a user at the screen would, through the compositor's own
# remote desktop (the test tool spw-mutter-remote): waits up to twenty seconds for the dialog, then
# with "share" turns on "Allow remote interaction" and presses Share, with "refuse" presses
# Cancel. The dialog is found by its Share button, the one button in GNOME's accent blue; Cancel
# sits level with it at the dialog's left, the switch below it at the dialog's right edge. Fails
# when no dialog showed or it did not go.
gnome_portal_blue=3584e4
gnome_portal_switch_on=4990e7

# Waits up to twenty seconds until the screen's pixels of GNOME's accent blue make one box of a
# size in the given ranges, and sets l t r b (right and bottom inclusive) to it.
gnome_wait_for_blue() { # tool, min width, max width, min height, max height
  local box n _
  for _ in $(seq 40); do
    box=$(gnome_run "$1" find "$gnome_portal_blue" 2>/dev/null || true)
    if [[ -n $box && $box != none ]]; then
      read -r l t r b n <<<"$box"
      ((r - l >= $2 && r - l <= $3 && b - t >= $4 && b - t <= $5)) && return 0
    fi
    sleep 0.5
  done
  return 1
}

gnome_answer_portal() { # tool, share|refuse
  local tool=$1 answer=$2 box="" l t r b n _
  # Share: a button of about 80 x 34 pixels, nearly all of it blue.
  gnome_wait_for_blue "$tool" 40 160 20 50 \
    || { desktop_error="the portal's dialog did not show within twenty seconds"; return 1; }
  if [[ $answer == refuse ]]; then
    # Cancel sits at the dialog's top left, level with Share.
    gnome_run "$tool" move $((l - 380)) $(((t + b) / 2)) wait 300 click $((l - 380)) \
      $(((t + b) / 2)) >/dev/null || return 1
  else
    local switch_x=$((r - 50)) switch_y=$((b + 183)) after
    gnome_run "$tool" move "$switch_x" "$switch_y" wait 300 click "$switch_x" "$switch_y" \
      >/dev/null || return 1
    # The switch, once on, is a lighter blue.
    for _ in $(seq 10); do
      after=$(gnome_run "$tool" find "$gnome_portal_switch_on" 2>/dev/null || true)
      read -r _ n _ <<<"$after"
      [[ $after != none ]] && ((n > b)) && break
      after=none
    done
    [[ $after != none ]] || { desktop_error="the switch \"Allow remote interaction\" did not turn on"; return 1; }
    gnome_run "$tool" click $(((l + r) / 2)) $(((t + b) / 2)) >/dev/null || return 1
  fi
  for _ in $(seq 20); do
    box=$(gnome_run "$tool" find "$gnome_portal_blue" 2>/dev/null || true)
    read -r l t r b n <<<"$box"
    [[ $box == none ]] || ! ((r - l >= 40 && r - l <= 160 && b - t >= 20 && b - t <= 50)) && return 0
    sleep 0.25
  done
  desktop_error="the portal's dialog did not go"
  return 1
}

# Answers the dialog of a screen cast alone ("Screen Share") as a user would: picks the monitor in
# the list below the ticked "Remember this selection" box (found by its blue tick box), then
# presses Share, which turns blue once a monitor is picked. Fails when no dialog showed.
gnome_answer_screencast() { # tool
  local tool=$1 l t r b _
  # The tick box: about 20 x 20 pixels.
  gnome_wait_for_blue "$tool" 12 30 12 30 \
    || { desktop_error="the screen cast's dialog did not show within twenty seconds"; return 1; }
  # The row takes a click only after the pointer rested on it a moment.
  gnome_run "$tool" move $((l - 66)) $((b + 44)) wait 300 click $((l - 66)) $((b + 44)) wait 300 \
    >/dev/null || return 1
  # Share sits at the dialog's top right, above the box.
  gnome_run "$tool" click $((r + 297)) $((t - 91)) >/dev/null || return 1
  for _ in $(seq 20); do
    [[ $(gnome_run "$tool" find "$gnome_portal_blue" 2>/dev/null) == none ]] && return 0
    sleep 0.25
  done
  desktop_error="the screen cast's dialog did not go"
  return 1
}

# Stops the session: mutter first (its clients see it go), then the daemons and the bus with the
# portals it started.
gnome_stop() {
  local i
  for ((i = ${#gnome_pids[@]} - 1; i >= 0; i--)); do
    stop_by_pid "${gnome_pids[$i]}" 1
  done
  gnome_pids=()
}
