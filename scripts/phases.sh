# Sourced by the build and test scripts: `phase NAME command...` runs a command and notes how
# long it took; the notes print at the script's end, one line a phase, whether it passed or
# not, so that the next change that slows a run shows where. Each line gives the wall time and
# the CPU time (user and system seconds of the phase's processes): on a shared machine only the
# CPU time compares between runs, and over the cores a CI run has it approximates that run's
# wall time of a compilation.
vexo_phase_lines=()
vexo_clock_ticks=$(getconf CLK_TCK 2>/dev/null || echo 100)

# CPU seconds so far of this shell and its finished children (user and system).
vexo_children_cpu() {
  awk -v ticks="$vexo_clock_ticks" '{ sub(/^.*\) /, ""); print int(($12 + $13 + $14 + $15) / ticks) }' "/proc/$$/stat" 2>/dev/null ||
    echo 0
}
vexo_phase_owner=${vexo_phase_owner:-$(basename "$0")}

phase() {
  local name=$1 start cpu status=0
  shift
  start=$(date +%s)
  cpu=$(vexo_children_cpu)
  "$@" || status=$?
  vexo_phase_lines+=("$(printf '%s: %-14s %5d s  %6d CPU s%s' "$vexo_phase_owner" "$name" \
    "$(($(date +%s) - start))" "$(($(vexo_children_cpu) - cpu))" \
    "$([ "$status" -eq 0 ] || echo "  (failed, status $status)")")")
  return "$status"
}

vexo_phase_report() {
  local line
  for line in "${vexo_phase_lines[@]}"; do echo "$line"; done
}
trap vexo_phase_report EXIT
