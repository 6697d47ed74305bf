#!/usr/bin/env bash
# scripts/install-deps.sh against stand-ins for dpkg-query, apt-get and sudo: with every package in
# place it says nothing and calls no apt-get; it installs exactly the packages dpkg does not hold
# installed, whether unknown to dpkg or removed with their configuration kept.
#   InstallDepsTest.sh SOURCE_FOLDER
set -euo pipefail
source_folder="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
failures=0

# The stand-in dpkg-query answers from $work/status ("package status" lines), as dpkg does:
# known packages are printed, unknown ones are named on stderr and make it end with 1.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
shift 2
code=0
for package in "$@"; do
    line="$(grep -m1 "^$package " "$STUB_STATUS" || true)"
    if [ -n "$line" ]; then
        echo "$line"
    else
        echo "dpkg-query: no packages found matching $package" >&2
        code=1
    fi
done
exit $code
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STUB_CALLS"
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
chmod +x "$work/bin/"*

packages="$(sed -n '/^PACKAGES=(/,/^)/p' "$source_folder/scripts/install-deps.sh" | sed '1d;$d' | tr -s ' \n' '\n' | sed '/^$/d')"

# run NAME STATUS-LINES EXPECTED-INSTALL: EXPECTED-INSTALL is the packages apt-get must be asked
# for, in the script's order, or empty for no apt-get call and no output at all.
run() {
    local name="$1" status="$2" expected="$3"
    printf '%s\n' "$status" >"$work/status"
    : >"$work/calls"
    local output
    output="$(STUB_STATUS="$work/status" STUB_CALLS="$work/calls" PATH="$work/bin:$PATH" \
        bash "$source_folder/scripts/install-deps.sh" 2>&1)" || { echo "FAIL $name: exit $?"; failures=$((failures + 1)); return; }
    local installs
    installs="$(grep '^apt-get install' "$work/calls" | sed 's/.*--no-install-recommends //' || true)"
    if [ -z "$expected" ]; then
        if [ -n "$output" ] || [ -s "$work/calls" ]; then
            echo "FAIL $name: expected silence and no apt-get, got output [$output] calls [$(cat "$work/calls")]"
            failures=$((failures + 1)); return
        fi
    elif [ "$installs" != "$expected" ]; then
        echo "FAIL $name: apt-get install [$installs], expected [$expected]"
        failures=$((failures + 1)); return
    fi
    echo "ok   $name"
}

all_installed="$(sed 's/$/ ii /' <<<"$packages")"
first="$(head -1 <<<"$packages")"
last="$(tail -1 <<<"$packages")"

run "everything installed" "$all_installed" ""
run "one unknown to dpkg" "$(grep -v "^$last " <<<"$all_installed")" "$last"
run "one removed, configuration kept" "$(sed "s/^$first ii /$first rc /" <<<"$all_installed")" "$first"
run "one half-installed and one unknown" \
    "$(sed "s/^$first ii /$first iU /" <<<"$all_installed" | grep -v "^$last ")" "$first $last"

exit $((failures > 0))
