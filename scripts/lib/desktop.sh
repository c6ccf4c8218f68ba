# shellcheck shell=bash
# Sourced by the shell scripts that start a desktop of their own (scripts/with-desktop, the demo
# run of scripts/run): Xvfb on a display number it picks itself, a window manager on it, and the
# stop of both by process id. The functions set these variables:
#
#   desktop_display   ":N", also exported as DISPLAY once the server answers
#   desktop_xvfb_pid  the server's process id
#   desktop_wm_pid    the window manager's process id
#   desktop_error     why the last start failed (the functions then return 1)
#
# and read desktop_detach: 1 starts the server in a session of its own (Ctrl+C in the terminal
# then leaves it running until the script stops it) and stops it with its process group; 0 (the
# default) keeps it in the caller's process group, so that it goes with the caller's group when
# that is killed. The window manager always gets a session of its own and is stopped with its
# whole process group, so that its helpers (xfwm4's session bus and xfconfd) go with it; it ends
# by itself anyway when the server goes.
#
#   source "$root/scripts/lib/desktop.sh"
#   trap 'desktop_stop' EXIT
#   desktop_start_xvfb "$work" 1280x1024x24 || fail "$desktop_error"
#   desktop_start_wm openbox "$work" || fail "$desktop_error"
#
# The scratch folder given to the starts gets the logs (xvfb.log, wm.log) and the window manager's
# private HOME, XDG_CONFIG_HOME (config/) and ICEWM_PRIVCFG (icewm/), so that a user's own settings
# stay out of the desktop.
#
# The desktop "xfce" is xfwm4 with xfce4-panel, whose notification area is both an XEmbed tray and
# a StatusNotifierItem host, on a session bus of their own: its address is exported as
# DBUS_SESSION_BUS_ADDRESS, so that the programs started on the desktop reach the panel.

desktop_display=""
desktop_xvfb_pid=""
desktop_wm_pid=""
desktop_error=""
desktop_detach=${desktop_detach:-0}

# Makes the demo run's report folder and tries a file in it, before any desktop starts: a place
# that cannot be written costs no wait. A file is made and removed, since permission bits say
# nothing of a read-only mount, or of root.
desktop_report_folder_ok() { # folder
  local probe
  if mkdir -p -- "$1" 2>/dev/null && probe=$(mktemp "$1/.spinwright-report.XXXXXX" 2>/dev/null); then
    rm -f -- "$probe"
    return 0
  fi
  desktop_error="--out $1: cannot write the report there"
  return 1
}

# The programs a desktop with the window manager NAME (openbox, fluxbox, icewm, xfwm4, xfce,
# mutter, kwin or none) needs, one a word.
desktop_tools() {
  echo Xvfb xprop
  case $1 in
    none) ;;
    xfwm4) echo xfwm4 dbus-run-session ;;
    xfce) echo xfwm4 xfce4-panel dbus-run-session dbus-send ;;
    mutter) echo mutter dbus-run-session ;;
    kwin) echo kwin_x11 dbus-run-session ;;
    *) echo "$1" ;;
  esac
}

# The display numbers that look free at the moment, as N, from a random start; for a test that
# wants a display where no server runs.
desktop_free_displays() {
  local start n offset
  start=$((100 + RANDOM % 400))
  for offset in $(seq 0 199); do
    n=$((start + offset))
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || echo "$n"
  done
}

# Starts Xvfb with the screen WxHxD and the further arguments for its command line, and waits up
# to ten seconds until it answers. The server chooses a free display number itself and tells it
# once it accepts clients, so that desktops started at the same time cannot take the same number.
desktop_start_xvfb() { # scratch folder, screen, more arguments for Xvfb...
  local dir=$1 screen=$2 _
  shift 2
  local launch=()
  [[ $desktop_detach -eq 1 ]] && launch=(setsid)
  rm -f "$dir/display"
  "${launch[@]}" Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset +extension MIT-SHM \
    "$@" 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  desktop_xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $dir/display ]] && break
    kill -0 "$desktop_xvfb_pid" 2>/dev/null || { desktop_error="Xvfb ended at start"; return 1; }
    sleep 0.1
  done
  [[ -s $dir/display ]] || { desktop_error="Xvfb did not come up within 10 seconds"; return 1; }
  desktop_display=":$(tr -d '[:space:]' <"$dir/display")"
  export DISPLAY=$desktop_display
}

# Whether a window manager has announced itself on the root window of $DISPLAY.
desktop_wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts the window manager NAME (openbox, fluxbox, icewm, xfwm4, xfce, mutter or kwin) on $DISPLAY
# and waits up to ten seconds until it manages the screen.
desktop_start_wm() { # name, scratch folder
  local name=$1 dir=$2 _
  local command=()
  case $name in
    openbox) command=(openbox --sm-disable) ;;
    fluxbox) command=(fluxbox) ;;
    icewm) command=(icewm) ;;
    # xfwm4 takes its settings from xfconfd, which a session bus of its own starts.
    xfwm4) command=(dbus-run-session -- xfwm4 --sm-client-disable) ;;
    xfce)
      desktop_xfce_panel_settings "$dir/config"
      rm -f "$dir/bus"
      # The session's script tells the bus's address, then runs the window manager and the panel.
      # shellcheck disable=SC2016 # expanded by that script
      command=(dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$1/bus"
        xfwm4 --sm-client-disable &
        exec xfce4-panel --disable-wm-check' sh "$dir") ;;
    # GNOME's and KDE's window managers on X11, each on a private session bus: without a
    # compositor they still have Chromium draw its own frame and the shadow band around it.
    mutter) command=(dbus-run-session -- mutter --x11 --replace) ;;
    kwin) command=(dbus-run-session -- kwin_x11 --replace) ;;
    *) desktop_error="no window manager called $name"; return 1 ;;
  esac
  # openbox and xfwm4 read $XDG_CONFIG_HOME, fluxbox makes ~/.fluxbox, icewm reads $ICEWM_PRIVCFG.
  mkdir -p "$dir/home" "$dir/config" "$dir/icewm"
  HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" ICEWM_PRIVCFG="$dir/icewm" \
    setsid "${command[@]}" >"$dir/wm.log" 2>&1 &
  desktop_wm_pid=$!
  for _ in $(seq 100); do
    kill -0 "$desktop_wm_pid" 2>/dev/null || { desktop_error="$name ended at start"; return 1; }
    desktop_wm_ready && break
    sleep 0.1
  done
  desktop_wm_ready || { desktop_error="$name did not come up within 10 seconds"; return 1; }
  if [[ $name == xfce ]]; then
    desktop_xfce_wait_for_panel "$dir" || return 1
  fi
  # A window manager announces itself before it has finished starting, and a window mapped in
  # that moment can stay unmapped for good (openbox); give it a second.
  sleep 1
}

# The xfce desktop's panel: one small panel at the bottom of the screen, in the middle, with the
# notification area alone (the browser and the program stay clear of it), written where xfconfd
# reads it in the private XDG_CONFIG_HOME.
desktop_xfce_panel_settings() { # config folder
  local folder=$1/xfce4/xfconf/xfce-perchannel-xml
  mkdir -p "$folder"
  cat >"$folder/xfce4-panel.xml" <<'PANEL'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=10;x=0;y=0"/>
      <property name="length" type="uint" value="1"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray">
      <property name="square-icons" type="bool" value="true"/>
    </property>
  </property>
</channel>
PANEL
}

# Whether the xfce panel's notification area is the StatusNotifierItem host on the bus BUS.
desktop_xfce_host_ready() { # bus address
  DBUS_SESSION_BUS_ADDRESS=$1 dbus-send --session --print-reply \
    --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
}

# Waits up to ten seconds until the xfce panel's notification area has come up (its XEmbed tray
# comes up with the StatusNotifierItem host), and exports the session bus's address.
desktop_xfce_wait_for_panel() { # scratch folder
  local dir=$1 bus="" _
  for _ in $(seq 100); do
    [[ -s $dir/bus ]] && bus=$(<"$dir/bus")
    [[ -n $bus ]] && desktop_xfce_host_ready "$bus" && break
    kill -0 "$desktop_wm_pid" 2>/dev/null || { desktop_error="xfce ended at start"; return 1; }
    sleep 0.1
  done
  if [[ -z $bus ]] || ! desktop_xfce_host_ready "$bus"; then
    desktop_error="the xfce panel's notification area did not come up within 10 seconds"
    return 1
  fi
  export DBUS_SESSION_BUS_ADDRESS=$bus
}

# Stops a process this script started, by its id: TERM, up to five seconds to end, then KILL.
# With group 1 the signals go to its whole process group (it must lead one, e.g. through setsid),
# and whatever of the group outlived it is killed too.
stop_by_pid() { # pid, group (1: the whole process group)
  local pid=$1 group=$2 target=$1 _
  [[ -n $pid ]] || return 0
  [[ $group -eq 1 ]] && target=-$pid
  if ! kill -0 "$pid" 2>/dev/null; then
    [[ $group -eq 1 ]] && { kill -9 -- "$target" 2>/dev/null || true; }
    return 0
  fi
  kill -TERM -- "$target" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 -- "$target" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# Stops the window manager and then the server, if they run.
desktop_stop() {
  stop_by_pid "$desktop_wm_pid" 1
  stop_by_pid "$desktop_xvfb_pid" "$desktop_detach"
  desktop_wm_pid="" desktop_xvfb_pid=""
}
