#!/bin/sh
# Builds the Debian package into a folder of its own and checks it: its name,
# the fields apt reads, the changelog's version, and lintian with no error.
#
#   verifier-paquet.sh BUILD FOLDER PACKAGE VERSION CHANGELOG
set -u
build=$1 dossier=$2 paquet=$3 version=$4 journal=$5
echecs=0
echec() { echo "ÉCHEC : $*"; echecs=$((echecs + 1)); }

rm -rf "$dossier"
mkdir -p "$dossier"
cpack --config "$build/CPackConfig.cmake" -B "$dossier" >"$dossier/cpack.log" 2>&1 ||
  { cat "$dossier/cpack.log"; echo "ÉCHEC : cpack"; exit 1; }

deb=$dossier/${paquet}_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "ÉCHEC : pas de $deb"; ls "$dossier"; exit 1; }

# Qt and SQLite found by dpkg-shlibdeps, the plugin and fonts added by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for d in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6svg6 libsqlite3-0 \
         qt6-qpa-plugins fonts-liberation fonts-comic-neue; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$d\( \|$\)" || echec "Depends sans $d : $depends"
done
# The Wayland platform recommended, not required: XWayland serves without it.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$recommends" | tr ',' '\n' | grep -q "^ *qt6-wayland\( \|$\)" ||
  echec "Recommends sans qt6-wayland : $recommends"
for champ in Maintainer Section Description Homepage; do
  [ -n "$(dpkg-deb -f "$deb" $champ)" ] || echec "champ $champ vide"
done

# The manual pages in both languages, and the export's documents they name.
contenu=$(dpkg-deb -c "$deb")
for f in man/man1/tirlou-dump.1.gz man/fr/man1/tirlou-dump.1.gz man/fr/man1/tirlou.1.gz \
         doc/tirlou/export.md doc/tirlou/export.schema.json; do
  echo "$contenu" | grep -q " \./usr/share/$f\$" || echec "le paquet n'a pas /usr/share/$f"
done

# Debian's triggers refresh the MIME, desktop, icon and man caches: the
# package carries no maintainer script of its own.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '(pre|post)(inst|rm)$')
[ -z "$scripts" ] || echec "scripts de maintenance : $scripts"

# The changelog is written by hand: it must follow the project's version.
entree=$(dpkg-parsechangelog -l "$journal" -S Version)
[ "$entree" = "$version" ] || echec "changelog en version $entree, projet en $version"

# Errors fail; warnings and notes are printed for whoever reads the log.
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" ||
  echec "lintian"

[ "$echecs" -eq 0 ] || exit 1
echo "paquet vérifié : $deb"
