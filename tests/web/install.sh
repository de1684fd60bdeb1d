#!/usr/bin/env bash
# Installs the browser test's node packages (playwright-core, pinned by package-lock.json)
# into tests/web/node_modules. Idempotent and offline-safe: when the locked version is
# already installed it does nothing and needs no network.
set -euo pipefail
cd "$(dirname "$0")"
want=$(node -p "require('./package-lock.json').packages['node_modules/playwright-core'].version")
have=$(node -p "try { require('./node_modules/playwright-core/package.json').version } catch (e) { '' }")
[ "$want" = "$have" ] && exit 0
echo "installing playwright-core $want for the browser test"
npm ci --no-audit --no-fund --loglevel=error
