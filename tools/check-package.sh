#!/usr/bin/env bash
# Builds the Debian package from a built tree (default: build/) and checks it: the files a lab
# machine needs (the calculator's manual page among them), a valid desktop entry, the declared
# dependencies, and that the program, started from the unpacked tree in another folder, finds its
# installed coefficient table.
# Usage: tools/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check-package: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/kivora-*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no kivora-*.deb"
deb=${debs[0]}
echo "check-package: $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in \
  ./usr/bin/kivora \
  ./usr/bin/kivora-calc \
  ./usr/share/man/man1/kivora-calc.1 \
  ./usr/share/kivora/Mus2018.dat \
  ./usr/share/applications/kivora.desktop \
  ./usr/share/icons/hicolor/scalable/apps/kivora.svg; do
  grep -qxF "$file" <<<"$contents" || fail "$file is not in the package"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/kivora.desktop
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
# The menu starts what Exec names, from PATH, with the icon that Icon names.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not a program in usr/bin"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] ||
  fail "Icon=$icon_name has no scalable icon"

# Depends: the shared libraries (dpkg-shlibdeps) and what the program loads unseen at run time
# (the X11 platform plugin, Qt's translations).
# Every font stand-in that the build machine gets must be declared, and every dependency must
# be met by a package installed here, where the program runs (a misspelt name is not).
depends=$(dpkg-deb -f "$deb" Depends)
echo "check-package: Depends: $depends"
groups=$(tr ',' '\n' <<<"$depends" | sed 's/([^)]*)//g; s/:any//g; s/ //g' | grep -v '^$')
fonts=$(grep -o 'fonts-[a-z0-9-]*' tools/install-deps.sh | sort -u)
for needed in libc6 libqt6widgets6 libqt6svg6 qt6-qpa-plugins qt6-translations-l10n $fonts; do
  grep -qxF "$needed" <<<"$groups" || fail "Depends lacks $needed"
done
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for group in $groups; do
  met=false
  for name in ${group//|/ }; do installed "$name" && met=true; done
  $met || fail "Depends names $group, which no installed package here meets"
done

# The unpacked tree, started from another folder: the lookup must find the installed table.
probe=$build/tests/install/installed_data_probe
[ -x "$probe" ] || fail "$probe is not built"
cp "$probe" "$root/usr/bin/"
mkdir "$scratch/elsewhere"
found=$(cd "$scratch/elsewhere" && "$root/usr/bin/installed_data_probe") ||
  fail "the unpacked program does not load its coefficient table"
[ "$found" = "$root/usr/share/kivora/Mus2018.dat" ] ||
  fail "the unpacked program reads $found instead of the installed table"
echo "check-package: passed"
