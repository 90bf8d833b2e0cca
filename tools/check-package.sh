#!/usr/bin/env bash
# Builds the Debian package from a built tree (default: build-release/) and checks it: its Debian file
# name and one version everywhere, the files a lab machine needs (both manual pages, compressed),
# the copyright and changelog, what lintian says (no error), a desktop entry valid without hints,
# valid AppStream metadata whose screenshots are files of the repository, the declared
# dependencies, the program's answers without a display, and that the program, started from the
# unpacked tree in another folder, finds its installed coefficient table.
# The tree must be built as the README tells a teacher to (Release, without the tests): the
# package checked is the one installed on lab machines. The probe comes from a tree built with
# the tests (default: build/).
# Usage: tools/check-package.sh [BUILD_DIR [PROBE]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-release}")
probe=$(realpath "${2:-build/tests/install/installed_data_probe}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "check-package: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/kivora_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no kivora_*.deb"
deb=${debs[0]}
echo "check-package: $(basename "$deb")"

# One version: the project's, with the Debian revision -1, in the file name, the control file
# and the changelog; the calculator (checked below) reports the project's.
project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$project_version" ] || fail "no CMAKE_PROJECT_VERSION in $build/CMakeCache.txt"
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
[ "$build_type" = Release ] || fail "$build is a $build_type build; the README's package is Release"
version=$(dpkg-deb -f "$deb" Version)
[ "$version" = "$project_version-1" ] ||
  fail "the package's version is $version, not $project_version-1"
expected_name=kivora_${version}_$(dpkg-deb -f "$deb" Architecture).deb
[ "$(basename "$deb")" = "$expected_name" ] || fail "the package is not named $expected_name"

app_id=io.github.kivora.Kivora3
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in \
  ./usr/bin/kivora \
  ./usr/bin/kivora-calc \
  ./usr/share/man/man1/kivora.1.gz \
  ./usr/share/man/man1/kivora-calc.1.gz \
  ./usr/share/kivora/Mus2018.dat \
  ./usr/share/kivora/rqr-qualities.tsv \
  ./usr/share/doc/kivora/copyright \
  ./usr/share/doc/kivora/changelog.Debian.gz \
  ./usr/share/applications/$app_id.desktop \
  ./usr/share/metainfo/$app_id.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/kivora.svg; do
  grep -qxF "$file" <<<"$contents" || fail "$file is not in the package"
done

# No error; warnings are shown but not refused. The one expected, initial-upload-closes-no-bugs,
# asks for the bug that announces a new package in the Debian archive, where this one is not
# uploaded.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
[ "$("$root/usr/bin/kivora-calc" --version)" = "kivora-calc $project_version" ] ||
  fail "the packaged kivora-calc is not version $project_version"
# The program answers --version without a display.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/kivora" --version)" = \
  "Kivora-3 $project_version" ] || fail "the packaged kivora is not version $project_version"
# Every option error and --help-all are answered without a display too, as Qt would not start.
for option in --bogus --help-all; do
  status=0
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/kivora" "$option" 2>&1) ||
    status=$?
  [ "$status" -le 1 ] && ! grep -qF Reinstalling <<<"$said" ||
    fail "the packaged kivora $option without a display: status $status: $said"
done
[ "$(zcat "$root/usr/share/doc/kivora/changelog.Debian.gz" | sed -n '1s/^kivora (\([^)]*\)).*/\1/p')" = \
  "$version" ] || fail "the changelog's latest entry is not version $version"
head -1 "$root/usr/share/doc/kivora/copyright" |
  grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
# The installed manual pages render without a groff warning.
for page in kivora kivora-calc; do
  warnings=$(zcat "$root/usr/share/man/man1/$page.1.gz" | groff -ww -man -Tutf8 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "groff on the installed $page.1.gz: $warnings"
done

appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream metadata is not valid"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream metadata does not launch $app_id.desktop"
grep -qF "<release version=\"$project_version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream metadata lists no release $project_version"
# Each screenshot is a file of the repository, at the path its address gives after the owner,
# the repository and the tag (https://raw.githubusercontent.com/OWNER/REPO/TAG/PATH).
screenshots=$(sed -n 's|.*<image>\([^<]*\)</image>.*|\1|p' "$root/usr/share/metainfo/$app_id.metainfo.xml")
[ -n "$screenshots" ] || fail "the AppStream metadata shows no screenshot"
for address in $screenshots; do
  path=$(cut -d/ -f7- <<<"$address")
  [ -n "$path" ] && [ -f "$path" ] || fail "the screenshot $address is not in the repository"
done

desktop=$root/usr/share/applications/$app_id.desktop
# Valid, and with nothing to improve: no warning and no hint (such as two main categories,
# which put the program twice in some menus).
said=$(desktop-file-validate "$desktop") || fail "the desktop entry is not valid: $said"
[ -z "$said" ] || fail "desktop-file-validate has something to say: $said"
# The menu starts what Exec names, from PATH (the entry and each of its actions), with the icon
# that Icon names.
while read -r exec_name; do
  [ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not a program in usr/bin"
done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
grep -q '^Exec=kivora --explorer$' "$desktop" || fail "the desktop entry has no action for the beam explorer"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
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
[ -x "$probe" ] || fail "$probe is not built"
cp "$probe" "$root/usr/bin/"
mkdir "$scratch/elsewhere"
found=$(cd "$scratch/elsewhere" && "$root/usr/bin/installed_data_probe") ||
  fail "the unpacked program does not load its coefficient table"
[ "$found" = "$root/usr/share/kivora/Mus2018.dat" ] ||
  fail "the unpacked program reads $found instead of the installed table"
echo "check-package: passed"
