#!/usr/bin/env bash
# Runs a command in an X server of its own.
set -euo pipefail
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
"$@"
