#!/usr/bin/env bash
# Formats every C++ source file of the repository with the root's .clang-format
# (installs clang-format when missing). The layering checks' fixture trees
# (tests/layering) are left as they are: their tests name lines by number. With
# --check, changes nothing and lists the files that formatting would change (status 1
# when there are any).
#
#   ./scripts/format.sh            # rewrite in place
#   ./scripts/format.sh --check
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --format
# Files with JavaScript inside EM_JS / EM_ASM are left alone too: clang-format reads the
# script as C++ and breaks it (`===` becomes `== =`).
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!tests/layering' | grep -v -x -F -f <(git grep -l -E 'EM_JS|EM_ASM' -- '*.cpp' '*.h'))
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in "${files[@]}"; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
      echo "$f"
      status=1
    fi
  done
  exit $status
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --style=file -i
