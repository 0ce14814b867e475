# Shared by the end-to-end scripts on weston (sourced after
# xvfb_session.sh, with weston started with --debug on its X11 back end):
# what the compositor shows, and where, from its scene graph, and its
# pointer brought to where the X pointer is.

# weston 10's X11 back end does not place its own pointer where the X
# pointer is: it starts at the output's corner, wherever the X pointer
# stands, and moves by the X pointer's motion, stopped at the output's
# edges. A click at an X point then lands elsewhere on the compositor (or
# on its panel). Pushing the X pointer into two opposite corners stops the
# compositor's pointer in each of them too: from then on the two move
# alike. The cursor's place in the compositor's scene shows that they do.

# What the compositor shows, and where: its scene graph (weston --debug).
scene() { timeout 5 weston-debug scene-graph 2>/dev/null; }
cursor_view() {
  scene | awk '/role wl_pointer-cursor/ { found = 1; next }
    found && /position:/ { gsub(/[(),]/, " "); print $2, $3; exit }'
}
# pointers_met WIDTH HEIGHT SCALE PARK_X PARK_Y: the X screen's size, the
# output's scale, and where the pointer is left (a multiple of the scale
# from the far corner). From the far corner to the
# park the compositor's cursor moves as far as the X pointer did, or the
# two have not met yet (or the compositor had not yet seen the moves).
pointers_met() {
  local width=$1 height=$2 scale=$3 park_x=$4 park_y=$5 cx cy px py
  local far_x=$((width - scale)) far_y=$((height - scale))
  xdotool mousemove 0 0 mousemove "$far_x" "$far_y"
  read -r cx cy < <(cursor_view) || return 1
  xdotool mousemove "$park_x" "$park_y"
  read -r px py < <(cursor_view) || return 1
  ((px - cx == (park_x - far_x) / scale && py - cy == (park_y - far_y) / scale))
}
bring_pointers_together() {
  wait_until 10 "compositor's pointer where the X pointer is" pointers_met "$@"
}

# Where the compositor shows the top-level window titled $1: "X Y", read
# from its scene graph.
view_position() {
  scene | awk -v title="top-level window '$1' of" 'index($0, title) { found = 1; next }
    found && /position:/ { gsub(/[(),]/, " "); print $2, $3; exit }'
}
shown_as() { scene | grep -qF "top-level window '$1' of $2"; }

