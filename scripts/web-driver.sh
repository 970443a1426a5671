#!/usr/bin/env bash
# Installs the browser test's drivers (playwright-core and puppeteer-core, pinned by
# tests/web/package-lock.json) when the lockfile changed since the last install.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock.json; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error &&
    cp package-lock.json node_modules/.installed-lock.json)
fi
