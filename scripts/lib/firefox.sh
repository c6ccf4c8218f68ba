# shellcheck shell=bash
# Sourced by the scripts that start Firefox ESR on the demo game (scripts/run, the native Wayland
# tests): one way to make its profile.

# Makes a fresh profile in the folder: one device pixel per CSS pixel and no colour management, so
# the sprites show pixel-exact; no first-run or welcome pages, no default-browser question, no
# telemetry, no session restore, no updates. With a size WxH the window opens at that size and not
# maximised (on Wayland the compositor places it).
firefox_profile() { # folder, [WxH]
  mkdir -p "$1"
  cat >"$1/user.js" <<'PREFS'
user_pref("layout.css.devPixelsPerPx", "1.0");
user_pref("gfx.color_management.mode", 0);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.startup.page", 0);
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("browser.sessionstore.max_resumed_crashes", 0);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.unified", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("app.update.enabled", false);
user_pref("app.update.auto", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("browser.warnOnQuit", false);
user_pref("browser.rights.3.shown", true);
user_pref("privacy.sanitize.sanitizeOnShutdown", false);
user_pref("extensions.autoDisableScopes", 15);
user_pref("extensions.update.enabled", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.translations.automaticallyPopup", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
PREFS
  if [[ -n ${2:-} ]]; then
    printf '{"chrome://browser/content/browser.xhtml":{"main-window":{"width":"%s","height":"%s","sizemode":"normal"}}}\n' \
      "${2%x*}" "${2#*x}" >"$1/xulstore.json"
  fi
}
