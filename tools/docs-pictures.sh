#!/usr/bin/env bash
# Makes every picture in docs/ from the real game: `swell --screenshot` renders the level
# offscreen (EGL, no X server) at 720x1280 with the seeded bot playing. Run from the
# repository after `make build`: tools/docs-pictures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
swell=${1:-build/default}/app/swell
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot() { "$swell" --screenshot "$@" >/dev/null; }

shot docs/menu.png --frames 0 --seed 2
# The shop with coins to spend: six levels played headless fill the purse first.
"$swell" --headless --levels 6 --seed 4 --data "$work/shop" >/dev/null
shot docs/shop.png --frames 0 --seed 4 --data "$work/shop"
shot docs/race.png --frames 700 --seed 5
shot docs/hit.png --frames 3000 --seed 7 --after-hit
shot docs/win.png --frames 100000 --seed 2
shot docs/lose.png --frames 100000 --seed 6
shot docs/consent.png --frames 0 --seed 2 --leave-consent
shot docs/rewarded.png --frames 0 --seed 2 --wait 5 --tap SpeedButton
shot docs/settings.png --frames 0 --seed 2 --tap SettingsButton
shot docs/paused.png --frames 400 --seed 5 --tap PauseButton
shot docs/trick.png --frames 915 --seed 2
shot docs/beach.png --frames 2035 --seed 8

# The three visual patterns: the same menu with the pattern forced in a copy of the assets.
names=(day sunset night)
for i in 0 1 2; do
  rm -rf "$work/assets"
  cp -r assets "$work/assets"
  sed -i "s/\"forcePatternIndex\": *-\?[0-9]*/\"forcePatternIndex\": $i/" "$work/assets/themes/PatternLooks.json"
  shot "docs/theme-${names[$i]}.png" --frames 420 --seed 2 --assets "$work/assets"
done
echo "docs pictures written"
