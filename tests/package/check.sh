#!/usr/bin/env bash
# Checks the desktop integration of the app from outside, one aspect per call:
#   check.sh data    SOURCE-DIR BUILD-DIR APP-ID ENTRY METAINFO  the desktop entry, icon and metainfo
#   check.sh install SOURCE-DIR BUILD-DIR APP-ID ENTRY METAINFO  an install into a staging folder
#   check.sh deb     SOURCE-DIR BUILD-DIR APP-ID ENTRY METAINFO  the Debian package made by CPack
# APP-ID is the identifier the app registers under, as the build defines it;
# ENTRY and METAINFO are the desktop entry and the metainfo the build made.
# Every failed expectation is reported; the status is 1 if there was one.
set -euo pipefail

check=${1:?usage: check.sh data|install|deb SOURCE-DIR BUILD-DIR APP-ID}
source_dir=${2:?source folder}
build_dir=${3:?build folder}
app_id=${4:?application identifier}
desktop_entry=${5:?desktop entry}
metainfo=${6:?metainfo}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The validators read GLib's settings, whose cache would otherwise land in
# the runner's ~/.cache where there is no runtime folder.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_equal() { # what, expected, actual
  [[ $2 == "$3" ]] || fail "$1: expected '$2', got '$3'"
}

icon=$source_dir/data/vortema.svg

# The files an install puts under the prefix, relative to it, sorted.
installed_files=(
  bin/vortema
  "share/applications/$app_id.desktop"
  share/doc/vortema/changelog.gz
  share/doc/vortema/copyright
  "share/icons/hicolor/scalable/apps/$app_id.svg"
  share/man/man1/vortema.1.gz
  "share/metainfo/$app_id.metainfo.xml"
  share/vortema/fonts.conf
)

# The value of KEY in the [Desktop Entry] group of the desktop entry.
entry_value() {
  sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$desktop_entry"
}
# The text of the first element named NAME in the metainfo.
metainfo_text() {
  local texts
  texts=$(sed -n "s:.*<$1[^>]*>\([^<]*\)</$1>.*:\1:p" "$metainfo")
  echo "${texts%%$'\n'*}"
}

check_data() {
  local output
  if ! output=$(desktop-file-validate "$desktop_entry" 2>&1) ||
    [[ -n $output ]]; then
    fail "desktop-file-validate: $output"
  fi
  if ! output=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1); then
    fail "appstreamcli validate: $output"
  fi
  # The older validator, which software centres still run, is stricter on
  # some points (a caption of at most 50 characters).
  if ! output=$(appstream-util validate --nonet "$metainfo" 2>&1); then
    fail "appstream-util validate: $output"
  fi
  # A software centre compares the required length with the screen's
  # shorter side: a 1366 x 768 laptop must meet it.
  local required
  required=$(sed -n '/<requires>/,/<\/requires>/s:.*<display_length compare="ge">\([0-9]*\)<.*:\1:p' "$metainfo")
  [[ -z $required || $required -le 768 ]] ||
    fail "a 768-pixel screen does not meet the required display length $required"

  # The entry, the icon and the metainfo all name the same application.
  local -A expected=(
    ["metainfo id"]=$app_id
    ["metainfo launchable"]=$app_id.desktop
    ["metainfo binary"]=vortema
    ["entry Icon"]=$app_id
    ["entry Exec"]=vortema
    ["entry Type"]=Application
    ["entry Terminal"]=false
    ["entry Categories"]="Development;"
    ["entry StartupWMClass"]=$app_id
  )
  local -A actual=(
    ["metainfo id"]=$(metainfo_text id)
    ["metainfo launchable"]=$(metainfo_text launchable)
    ["metainfo binary"]=$(metainfo_text binary)
    ["entry Icon"]=$(entry_value Icon)
    ["entry Exec"]=$(entry_value Exec)
    ["entry Type"]=$(entry_value Type)
    ["entry Terminal"]=$(entry_value Terminal)
    ["entry Categories"]=$(entry_value Categories)
    ["entry StartupWMClass"]=$(entry_value StartupWMClass)
  )
  local key
  for key in "${!expected[@]}"; do
    expect_equal "$key" "${expected[$key]}" "${actual[$key]}"
  done
  grep -q '<content_rating type="oars-1.1"' "$metainfo" ||
    fail "metainfo has no OARS content rating"
  grep -q '<screenshot type="default">' "$metainfo" ||
    fail "metainfo has no default screenshot"

  # The icon renders at the smallest and the largest size a desktop uses.
  local size
  for size in 16 256; do
    if ! rsvg-convert -w "$size" -h "$size" -o "$work/icon-$size.png" "$icon" ||
      [[ $(head -c 8 "$work/icon-$size.png" | od -An -tx1 | tr -d ' \n') != \
      89504e470d0a1a0a ]]; then
      fail "the icon does not render at $size px"
    fi
  done
}

check_install() {
  local stage=$work/stage
  DESTDIR=$stage cmake --install "$build_dir" --prefix /usr >/dev/null ||
    fail "cmake --install failed"
  expect_equal "installed files" "$(printf '%s\n' "${installed_files[@]}")" \
    "$(cd "$stage/usr" && find . -type f -printf '%P\n' | LC_ALL=C sort)"
  [[ -x $stage/usr/bin/vortema ]] || fail "the installed binary is not executable"
  cmp -s "$desktop_entry" "$stage/usr/share/applications/$app_id.desktop" ||
    fail "the installed desktop entry differs from the one the build made"
  # fontconfig reads the installed configuration without a complaint, and
  # through it the page's first family finds a font.
  local fonts=$stage/usr/share/vortema/fonts.conf matched
  cmp -s "$source_dir/data/fonts.conf" "$fonts" ||
    fail "the installed fontconfig configuration differs from data/fonts.conf"
  if ! matched=$(FONTCONFIG_FILE=$fonts fc-match -- -apple-system 2>&1) ||
    [[ $matched != *'"'* || $matched == *Fontconfig* ]]; then
    fail "fontconfig does not take the installed configuration: $matched"
  fi
  local output
  if ! output=$(appstreamcli validate-tree --no-net "$stage/usr" 2>&1); then
    fail "appstreamcli validate-tree: $output"
  fi
}

check_deb() {
  local output
  if ! output=$(cd "$build_dir" && cpack -G DEB -B "$work/package" 2>&1); then
    fail "cpack failed: $output"
    return
  fi
  local packages=("$work"/package/*.deb)
  expect_equal "packages made" 1 "${#packages[@]}"
  local deb=${packages[0]}
  [[ -f $deb ]] || { fail "no .deb made: $output"; return; }

  expect_equal "Package" vortema "$(dpkg-deb -f "$deb" Package)"
  expect_equal "Architecture" "$(dpkg --print-architecture)" \
    "$(dpkg-deb -f "$deb" Architecture)"
  local version
  version=$(sed -n 's/^project(vortema VERSION \([^ ]*\) .*/\1/p' \
    "$source_dir/CMakeLists.txt")
  expect_equal "Version" "$version" "$(dpkg-deb -f "$deb" Version)"
  expect_equal "file name" "vortema_${version}_$(dpkg --print-architecture).deb" \
    "$(basename "$deb")"

  # The libraries the binary links come in as package dependencies.
  local depends names
  depends=$(dpkg-deb -f "$deb" Depends)
  names=" $(sed 's/ *([^)]*)//g; s/,//g' <<<"$depends") "
  local dependency
  for dependency in libc6 libstdc++6 libglib2.0-0 libgtk-3-0 \
    libwebkit2gtk-4.1-0 libjavascriptcoregtk-4.1-0; do
    [[ $names == *" $dependency "* ]] ||
      fail "Depends lacks $dependency: $depends"
  done
  local info
  info=$(dpkg-deb -I "$deb")
  grep -qxF " Depends: $depends" <<<"$info" ||
    fail "dpkg-deb -I does not list the dependencies: $info"

  # It holds exactly what an install puts under /usr, owned by root.
  expect_equal "package files" \
    "$(printf 'usr/%s\n' "${installed_files[@]}")" \
    "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' |
      LC_ALL=C sort)"
  local owners
  owners=$(dpkg-deb -c "$deb" | awk '{ print $2 }' | sort -u)
  expect_equal "file owners" root/root "$owners"

  # lintian, as pedantic as it gets, finds no error and no warning; the
  # notes it may still make are these, each for a reason:
  #   binary-has-unneeded-section: CPack strips the binary with plain
  #     `strip`, which keeps the compiler's .comment section (a few bytes
  #     naming the GCC version); Debian's own dh_strip removes it.
  local -A explained=(
    [binary-has-unneeded-section]=1
  )
  local report line tag
  if ! report=$(lintian --display-info --pedantic --tag-display-limit 0 \
    --fail-on none "$deb" 2>"$work/lintian.err"); then
    fail "lintian did not run: $(cat "$work/lintian.err")"
  fi
  while IFS= read -r line; do
    [[ $line =~ ^([EWIPX]):\ vortema[^:]*:\ ([a-z0-9+.-]+) ]] || continue
    tag=${BASH_REMATCH[2]}
    if [[ ${BASH_REMATCH[1]} == [EW] || -z ${explained[$tag]-} ]]; then
      fail "lintian: $line"
    fi
  done <<<"$report"

  # Every library the packaged binary needs is found on this system.
  dpkg-deb -x "$deb" "$work/unpacked"
  local libraries
  libraries=$(ldd "$work/unpacked/usr/bin/vortema")
  if grep -q 'not found' <<<"$libraries"; then
    fail "the packaged binary misses libraries: $libraries"
  fi
}

case $check in
  data) check_data ;;
  install) check_install ;;
  deb) check_deb ;;
  *) echo "unknown check: $check" >&2; exit 2 ;;
esac

if ((failures > 0)); then
  echo "$check: $failures failed" >&2
  exit 1
fi
echo "$check: all expectations met"
