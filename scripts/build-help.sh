#!/usr/bin/env bash
# Builds the help file at the path GetHelpFileName names, under dist/ (dist/Help/Kesp.chm):
# kesp-docs, a 32-bit program over the product's own ACE tables and menus, writes the help
# project from them, the ACE descriptions and the guide (docs/guide, docs/pictures); chmcmd
# compiles it. A description that fails its ACE, or a guide page that quotes an ACE wrongly,
# stops the build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux-docs
cmake --build --preset linux-docs --target kesp-docs
docs=build/linux-docs/tools/kesp-docs/kesp-docs
project_dir=build/help
rm -rf "$project_dir"
project=$("$docs" project docs/guide docs/pictures "$project_dir")
help_path=$("$docs" help-file-path)
(cd "$(dirname "$project")" && chmcmd "$(basename "$project")")
mkdir -p "dist/$(dirname "$help_path")"
cp "$project_dir/$(basename "$help_path")" "dist/$help_path"
echo "built dist/$help_path"
