# Sourced by the test scripts: `phase NAME COMMAND...` runs the command and notes its wall time;
# the table of every phase run so far is printed when the script exits, whatever the outcome.

_phase_names=()
_phase_seconds=()
_phase_start=$SECONDS

phase() {
  local name=$1
  shift
  local start=$SECONDS
  echo "== phase $name"
  local code=0
  "$@" || code=$?
  _phase_names+=("$name")
  _phase_seconds+=($((SECONDS - start)))
  return "$code"
}

_phase_report() {
  local code=$?
  trap - EXIT
  set +e
  local i
  echo "== phase times (wall clock)"
  for i in "${!_phase_names[@]}"; do
    printf '   %-14s %4dm%02ds\n' "${_phase_names[$i]}" $((_phase_seconds[i] / 60)) \
      $((_phase_seconds[i] % 60))
  done
  local total=$((SECONDS - _phase_start))
  printf '   %-14s %4dm%02ds\n' total $((total / 60)) $((total % 60))
  return "$code"
}
trap _phase_report EXIT
