#!/bin/bash
# Writes the circus chains (the rebels' briefing to the circus's end) after the playthrough's last
# chain, one after the other: each plan is driven from the saves the chain before it left, put into
# tests/e2e/Playthrough.txt, its marks into the scenario's table of chains, and played to keep its saves.
#   scripts/playthrough/plans/circus.sh SLOT [LANG]   # SLOT: the slot the last chain saved
# Each chain saves in the slot after the one it loaded (1, 2, 3 in turn).
set -e
cd "$(dirname "$0")/../../.."
slot=$1
lang=${2:-1}
python3 scripts/playthrough/chains.py "$lang" > /dev/null
for plan in rebels_briefing:Rebels-Briefing carnival_by_day:Carnival-By-Day carnival_night:Carnival-Night \
            magdalene:Magdalene vulture_nest:Vulture-Nest circus_end:Circus-End; do
  file=${plan%%:*} name=${plan##*:}
  next=$((slot % 3 + 1))
  python3 scripts/playthrough/plans/$file.py "$slot" "$next" --lang "$lang" | tail -1
  python3 scripts/playthrough/edit.py replace "$name" "build/playthrough/$name.txt"
  python3 scripts/playthrough/edit.py marks "$name" "build/playthrough/$name.marks.json"
  python3 scripts/playthrough/chains.py "$lang" --upto "$name" | tail -1
  slot=$next
done
