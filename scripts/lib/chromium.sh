# Sourced by the shell scripts that start Chromium. chromium_flags fills the array named by its
# argument with the flags every Chromium of this project runs with (scripts/chromium-flags).
#
#   source "$root/scripts/lib/chromium.sh"
#   chromium_flags flags
#   chromium "${flags[@]}" --user-data-dir="$work/profile" "$page"

chromium_flags() {
  local -n _into=$1
  local line
  _into=()
  while IFS= read -r line || [[ -n $line ]]; do
    line=${line#"${line%%[![:space:]]*}"}
    line=${line%"${line##*[![:space:]]}"}
    [[ -z $line || $line == \#* ]] && continue
    _into+=("$line")
  done <"$(dirname "${BASH_SOURCE[0]}")/../chromium-flags"
}
