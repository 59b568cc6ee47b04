#!/bin/sh
# Installs the build into a folder of its own and checks it as a desktop
# would see it: every file in place, the icon's sizes, the metainfo and its
# desktop entry, .wzk files known as application/x-wzk by the MIME database,
# and our entry as their default.
#
#   verifier-installation.sh BUILD FOLDER ID "SIZES"   (SIZES empty: no icon)
set -u
build=$1 dossier=$2 id=$3 tailles=$4
prefixe=$dossier/usr
echecs=0
echec() { echo "ÉCHEC : $*"; echecs=$((echecs + 1)); }

rm -rf "$dossier"
mkdir -p "$dossier/home" "$dossier/config" "$dossier/fichiers"
cmake --install "$build" --prefix "$prefixe" >"$dossier/install.log" 2>&1 ||
  { cat "$dossier/install.log"; echo "ÉCHEC : cmake --install"; exit 1; }

for f in bin/tirlou bin/tirlou-dump share/tirlou/exemple.wzk \
         share/applications/$id.desktop share/mime/packages/$id.xml \
         share/metainfo/$id.metainfo.xml \
         share/man/man1/tirlou.1.gz share/man/man1/tirlou-dump.1.gz \
         share/man/fr/man1/tirlou.1.gz share/man/fr/man1/tirlou-dump.1.gz \
         share/doc/tirlou/copyright share/doc/tirlou/changelog.gz \
         share/doc/tirlou/export.md share/doc/tirlou/export.schema.json; do
  [ -f "$prefixe/$f" ] || echec "$f n'est pas installé"
done
# Each manual page in its language, the dump's pointing to the documents
# installed beside them.
for page in man1/tirlou.1.gz:NAME man1/tirlou-dump.1.gz:NAME \
            fr/man1/tirlou.1.gz:NOM fr/man1/tirlou-dump.1.gz:NOM; do
  nom=${page#*:} page=${page%:*}
  gzip -dc "$prefixe/share/man/$page" | grep -q "^\.SH $nom\$" || echec "$page : pas de section $nom"
done
gzip -dc "$prefixe/share/man/fr/man1/tirlou-dump.1.gz" | grep -q "^\.SH CODE DE SORTIE" ||
  echec "la page française de tirlou-dump n'est pas en français"
for page in man1/tirlou-dump.1.gz fr/man1/tirlou-dump.1.gz; do
  for doc in export.md export.schema.json; do
    gzip -dc "$prefixe/share/man/$page" | grep -q "/usr/share/doc/tirlou/$doc" ||
      echec "$page ne renvoie pas à /usr/share/doc/tirlou/$doc"
  done
done
head -1 "$prefixe/share/doc/tirlou/export.md" | grep -q "^# " || echec "export.md installé vide"
grep -q '"\$schema"' "$prefixe/share/doc/tirlou/export.schema.json" ||
  echec "export.schema.json installé n'est pas le schéma"
# The installed tool's help, on standard output, says where they are.
"$prefixe/bin/tirlou-dump" --help | grep -q "share/doc/tirlou" ||
  echec "tirlou-dump --help ne renvoie pas à share/doc/tirlou"
for f in bin/tirlou bin/tirlou-dump; do
  [ -x "$prefixe/$f" ] || echec "$f n'est pas exécutable"
done
# Only the dump tool exports: the viewer needs no SQLite.
readelf -d "$prefixe/bin/tirlou" | grep -q 'NEEDED.*libsqlite3' &&
  echec "tirlou dépend de SQLite"
readelf -d "$prefixe/bin/tirlou-dump" | grep -q 'NEEDED.*libsqlite3' ||
  echec "tirlou-dump ne dépend pas de SQLite"
# The installed dump tool reads the installed sample.
"$prefixe/bin/tirlou-dump" "$prefixe/share/tirlou/exemple.wzk" --view 0 >/dev/null ||
  echec "tirlou-dump ne lit pas l'exemple installé"
"$prefixe/bin/tirlou-dump" "$prefixe/share/tirlou/exemple.wzk" --export sqlite "$dossier/exemple.db" &&
  [ -s "$dossier/exemple.db" ] || echec "tirlou-dump n'exporte pas l'exemple installé en base"

if [ -n "$tailles" ]; then
  [ -f "$prefixe/share/icons/hicolor/scalable/apps/$id.svg" ] || echec "icône SVG absente"
  for t in $tailles; do
    png=$prefixe/share/icons/hicolor/${t}x$t/apps/$id.png
    file -b "$png" | grep -q "^PNG image data, $t x $t," ||
      echec "icône ${t}x$t : $(file -b "$png")"
  done
fi
# Nothing but what is listed above: a stray rule would put files in the package.
attendus=$(( 14 + $(echo $tailles | wc -w) + $( [ -n "$tailles" ] && echo 1 || echo 0) ))
trouves=$(find "$prefixe" -type f | wc -l)
[ "$trouves" -eq "$attendus" ] ||
  { echec "$trouves fichiers installés au lieu de $attendus :"; find "$prefixe" -type f; }

# The metainfo, read in the installed tree, must find its desktop entry.
appstreamcli validate-tree --no-net "$dossier" >"$dossier/metainfo.log" 2>&1 ||
  { cat "$dossier/metainfo.log"; echec "appstreamcli validate-tree"; }

# A desktop's view of the installed tree only: no user data, no system data.
# xdg-mime asks the MIME database through File::MimeInfo on its generic path
# and through GLib's gio under GNOME; File::MimeInfo matches globs without
# case whatever the file says, so only gio would see a case-sensitive glob.
bureau() {
  env -i PATH="$PATH" HOME="$dossier/home" LC_ALL=C.UTF-8 \
      XDG_CURRENT_DESKTOP=$de \
      XDG_DATA_HOME="$dossier/home" XDG_DATA_DIRS="$prefixe/share" \
      XDG_CONFIG_HOME="$dossier/config" XDG_CONFIG_DIRS="$dossier/config" "$@"
}
update-mime-database "$prefixe/share/mime" >/dev/null || echec "update-mime-database"
update-desktop-database "$prefixe/share/applications" || echec "update-desktop-database"
mimetype --version >/dev/null 2>&1 ||
  echec "mimetype absent (Debian libfile-mimeinfo-perl) : xdg-mime ne lirait pas la base"
gio version >/dev/null 2>&1 || echec "gio absent (Debian libglib2.0-bin)"

for de in X-Generic GNOME; do
  for cas in x.wzk:application/x-wzk X.WZK:application/x-wzk Melange.WzK:application/x-wzk \
             x.wzk.txt:- x.wzkk:-; do
    nom=${cas%%:*} attendu=${cas#*:}
    cp "$prefixe/share/tirlou/exemple.wzk" "$dossier/fichiers/$nom"
    lu=$(bureau xdg-mime query filetype "$dossier/fichiers/$nom")
    if [ "$attendu" = - ]; then
      [ "$lu" != application/x-wzk ] || echec "$de, $nom : $lu"
    elif [ "$lu" != "$attendu" ]; then
      echec "$de, $nom : « $lu » au lieu de $attendu"
    fi
  done
  defaut=$(bureau xdg-mime query default application/x-wzk)
  [ "$defaut" = "$id.desktop" ] || echec "$de, application par défaut : « $defaut »"
done

[ "$echecs" -eq 0 ] || exit 1
echo "installation vérifiée dans $prefixe"
