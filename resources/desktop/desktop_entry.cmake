# Run at install time: writes the menu entry from its template with Exec set
# to the installed start script's full path, quoted as the desktop entry
# format asks when the path holds anything beyond letters, digits and / . _ + -.
#   in: desktop_template, desktop_entry, start_script
string(REPLACE "%" "%%" exec "${start_script}")
if(NOT exec MATCHES "^[A-Za-z0-9/._+%-]+$")
  foreach(c "\\" "\"" "`" "$")
    string(REPLACE "${c}" "\\${c}" exec "${exec}")
  endforeach()
  # The entry's own string format escapes backslashes once more.
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
set(TINTOREL_START "${exec}")
configure_file("${desktop_template}" "${desktop_entry}" @ONLY)
