#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the C++ sources of a configured build.
#   scripts/tidy.sh [BUILD_DIR]            every source in the build's compile database
#   scripts/tidy.sh [BUILD_DIR] --changed [BASE]   only the sources changed since the
#                                                 branch left BASE (main); on BASE, the last commit's
# Exits non-zero on any finding. TIDY_JOBS sets the parallelism (all cores).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
[[ $# -gt 0 ]] && shift
db="$build/compile_commands.json"
if [[ ! -f "$db" ]]; then
  echo "tidy: no $db; configure the build first (cmake --preset dev)" >&2
  exit 2
fi

mapfile -t files < <(python3 - "$db" <<'PY'
import json, os, sys
root = os.getcwd() + os.sep
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    # Sources of this checkout only; generated files live in the build folder.
    if path.startswith(root) and "/build/" not in path[len(root) - 1:] and path not in seen:
        seen.add(path)
        print(path[len(root):])
PY
)

if [[ "${1:-}" == "--changed" ]]; then
  # Changed since the branch left main; on main itself, the last commit's files.
  base=${2:-main}
  git rev-parse -q --verify "$base" >/dev/null || base=origin/main
  from=$(git merge-base "$base" HEAD 2>/dev/null || git rev-parse HEAD~1)
  [[ "$from" == "$(git rev-parse HEAD)" ]] && from=$(git rev-parse HEAD~1)
  mapfile -t changed < <(git diff --name-only --diff-filter=AMR "$from" -- '*.cpp' '*.h')
  keep=()
  for f in "${files[@]}"; do
    for c in "${changed[@]+"${changed[@]}"}"; do
      # A changed header is checked through the source of the same name.
      if [[ "$f" == "$c" || "${f%.cpp}.h" == "$c" ]]; then keep+=("$f"); break; fi
    done
  done
  files=("${keep[@]+"${keep[@]}"}")
fi

if [[ ${#files[@]} -eq 0 ]]; then
  echo "tidy: nothing to check"
  exit 0
fi
jobs=${TIDY_JOBS:-$(nproc)}
echo "tidy: ${#files[@]} files, $jobs jobs"
start=$SECONDS
run-clang-tidy -quiet -p "$build" -j "$jobs" "${files[@]/#/$PWD/}" >"$build/tidy.log" 2>&1 || status=$?
# clang-tidy colours its output even into a file.
if sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -E ': (warning|error): ' | sort -u; then
  echo "tidy: findings above (full output in $build/tidy.log)" >&2
  exit 1
fi
if [[ ${status:-0} -ne 0 ]]; then
  tail -20 "$build/tidy.log" >&2
  exit 1
fi
echo "tidy: clean in $((SECONDS - start)) s"
