# Sourced by the build and test scripts: `phase NAME command...` runs a command and notes how
# long it took; the notes print at the script's end, one line a phase, whether it passed or
# not, so that the next change that slows a run shows where.
vexo_phase_lines=()
vexo_phase_owner=${vexo_phase_owner:-$(basename "$0")}

phase() {
  local name=$1 start status=0
  shift
  start=$(date +%s)
  "$@" || status=$?
  vexo_phase_lines+=("$(printf '%s: %-14s %5d s%s' "$vexo_phase_owner" "$name" \
    "$(($(date +%s) - start))" "$([ "$status" -eq 0 ] || echo "  (failed, status $status)")")")
  return "$status"
}

vexo_phase_report() {
  local line
  for line in "${vexo_phase_lines[@]}"; do echo "$line"; done
}
trap vexo_phase_report EXIT
