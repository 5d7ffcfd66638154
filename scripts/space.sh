# Sourced by the build scripts: `vexo_need_space FOLDER GB` stops the script with a clear
# message when the disk that FOLDER is (or will be) on has less than GB gigabytes free. A full
# disk otherwise shows as scattered test failures ("mkdtemp failed", empty result lists) far
# from the cause.
vexo_need_space() {
  local folder=$1 need_gb=$2 probe free_kb
  probe=$folder
  while [ ! -d "$probe" ]; do probe=$(dirname "$probe"); done
  free_kb=$(df -Pk "$probe" | awk 'NR == 2 { print $4 }')
  [ -n "$free_kb" ] || return 0
  if [ "$free_kb" -lt $((need_gb * 1024 * 1024)) ]; then
    echo "$(basename "$0"): only $((free_kb / 1024 / 1024)) GB free on the disk of $folder;" \
      "this step needs about $need_gb GB (free some space or set the build folder elsewhere)" >&2
    exit 1
  fi
}
