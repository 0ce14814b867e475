# What Orca must say as a dialog of the converter's kind is used by the
# keyboard (sourced after orca_session.sh). The same checks for Quantaro
# and for the test's GTK dialog, which differ only where the toolkits lay
# out the Tab order differently.
#
# reader_checks quantaro|gtk: from the window as it opened, with the focus
# on the first unit list; leaves the focus on the result box. A script may
# define after_modal_box, which runs once a modal box has closed.
after_modal_box() { :; }
reader_checks() {
  local kind=$1
  # Tab goes through every control and round: each is read with its name,
  # its role, its state and its tip.
  local walk
  if [[ "$kind" == quantaro ]]; then
    # Tab selects the text of a box, as the platform's dialogs do, the
    # read-only one too.
    walk=(
      "Destination Unit: combo box.;Unit to convert to."
      "Enter Value: text.;0 selected.;Number of units to convert."
      "Result: read only text.;0 selected.;Conversion result."
      "Calculate push button.;Perform the conversion."
      "Exit push button."
      "Original Unit: combo box.;Unit to convert from."
    )
  else
    # GTK puts the checked category in the Tab order. It reads only the
    # selection of a text box that Tab selects: GTK 3 reports the box's
    # focus twice, around its selection, and Orca drops the first report as
    # a duplicate; its name and role are read below, by its mnemonic.
    walk=(
      "Destination Unit: combo box.;Unit to convert to."
      "selected"
      "Units panel.;Area.;selected radio button;Area units."
      "Result: read only text.;0.;Conversion result."
      "Calculate push button.;Perform the conversion."
      "Exit push button."
      "Original Unit: combo box.;Unit to convert from."
    )
  fi
  local step texts
  for step in "${walk[@]}"; do
    IFS=';' read -r -a texts <<<"$step"
    after Tab -- tab "${texts[@]}"
  done

  # Where Am I on the value box, and on a category: one of seven in "Units".
  after alt+e -- "Enter Value: text." "0 selected." "Number of units to convert."
  after KP_Enter -- "Enter Value: text." "0 selected." "Alt+E" "Number of units to convert."
  after alt+s -- "Speed." "selected radio button" "Speed units."
  after KP_Enter -- "Units." "Speed radio button." "selected." "3 of 7." "Alt+S" "Speed units."

  # Orca's own key reaches Orca: learn mode, until Escape.
  after Insert+h -- "Entering learn mode."
  after Escape -- "Exiting learn mode."

  # A value that is not a number: the message box's text is read once.
  local mark
  after alt+e -- "Enter Value: text."
  mark=$(speech_mark)
  xdotool key minus
  expect_said "$mark" "for a value that is not a number" "alert" "Please enter a number." "OK push button."
  expect_said_once "$mark" "Please enter a number."
  after Return -- "Enter Value: text."
  after_modal_box

  # The About box, read as a dialog with its text, and gone again, the
  # window active once more (which Orca misses now and then in GTK's, as
  # run_orca_on_xvfb.sh says) with the focus where it was.
  local title=Quantaro back=("Quantaro frame." "Enter Value: text.")
  [[ "$kind" == gtk ]] && title="GTK Converter" back=("Enter Value: text.")
  after alt+h -- "Help menu" "About."
  after Return -- "About $title dialog" "OK push button."
  after Escape -- "${back[@]}"
  after_modal_box

  # Flat review, from the result box: the line under the review cursor,
  # the line above it and the line below it.
  after alt+r -- "Result: read only text."
  after KP_Up -- "Result:"
  local line
  for line in KP_Home KP_Page_Up; do
    mark=$(speech_mark)
    xdotool key "$line"
    wait_until 10 "Orca reading a line for $line" test "$(heard count)" -gt "$mark"
  done
}
