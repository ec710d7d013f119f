#!/usr/bin/env bash
# Lists the tracked C++ files whose layout differs from .clang-format and exits
# non-zero when there is any. `scripts/check-format.sh --fix` rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
fix=0
if [[ "${1:-}" == "--fix" ]]; then fix=1; fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if (( fix )); then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 "$CLANG_FORMAT" -i
  exit 0
fi

differ=$(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c '"$0" --dry-run --Werror "{}" >/dev/null 2>&1 || echo "{}"' "$CLANG_FORMAT" |
  sort)
if [[ -n "$differ" ]]; then
  echo "$differ"
  echo "check-format: $(wc -l <<<"$differ") of ${#files[@]} files differ from .clang-format" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
