# The launchers the benchmarks start the dock with (sourced): desktop entries
# whose icons are the installed theme's 48-pixel PNGs, as real applications
# name them, and the dock's group file listing them.

# Writes COUNT desktop entries, app0.desktop and on, into DIR.
write_desktop_entries() { # dir count
  local icons i
  mapfile -t icons < <(find /usr/share/icons/Adwaita -path '*48x48*' -name '*.png' -printf '%f\n' |
    sed 's/\.png$//' | sort -u | head -n 100)
  for ((i = 0; i < $2; i++)); do
    printf '[Desktop Entry]\nType=Application\nName=App %d\nExec=true\nIcon=%s\n' \
      "$i" "${icons[i % ${#icons[@]}]}" >"$1/app$i.desktop"
  done
}

# Writes the dock's first group file into HOME (the folder of its
# executable), listing the first COUNT entries of DIR.
write_group_file() { # home dir count
  local i
  for ((i = 0; i < $3; i++)); do printf '%s,,App %d\r\n' "$2/app$i.desktop" "$i"; done \
    >"$1/PondwillowPath0.txt"
}
