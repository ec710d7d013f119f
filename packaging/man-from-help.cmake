# Writes the man page of the shell from its --help text:
#   cmake -DPROGRAM=<vorlane> -DVERSION=<x.y.z> -DOUT=<vorlane.6> -P man-from-help.cmake
# An option line ("  --name ARG   what it does") opens an entry; deeper
# indented lines continue it; "keys: ..." becomes the KEYS section.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE "@SEMICOLON@" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(options "")
set(keys "")
# Semicolons would split CMake's lists: carried as a placeholder.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (-[^ ]+( [^ ]+)*)  +(.*)$")
    roff_escape("${CMAKE_MATCH_1}" name)
    roff_escape("${CMAKE_MATCH_3}" what)
    string(APPEND options ".TP\n.B ${name}\n${what}\n")
  elseif(line MATCHES "^  (-[^ ]+( [^ ]+)*)$")
    roff_escape("${CMAKE_MATCH_1}" name)
    string(APPEND options ".TP\n.B ${name}\n")
  elseif(line MATCHES "^   +(.*)$")
    roff_escape("${CMAKE_MATCH_1}" more)
    string(APPEND options "${more}\n")
  elseif(line MATCHES "^keys: (.*)$")
    roff_escape("${CMAKE_MATCH_1}" keys)
  endif()
endforeach()

file(WRITE ${OUT} ".TH VORLANE 6 \"\" \"Vorlane ${VERSION}\" \"Games\"
.SH NAME
vorlane \\- puzzle game for young children
.SH SYNOPSIS
.B vorlane
[\\fIoptions\\fR]
.SH DESCRIPTION
Vorlane plays three kinds of puzzle for children of three to six: spot the
figure that differs, connect the figures that are alike with one line, and
sort falling shapes into bottles. It starts at its title in a window; the
mouse is the finger.
.SH OPTIONS
${options}.SH KEYS
${keys}
.SH FILES
.TP
.I ~/.local/share/vorlane/
settings (UserDefault.txt) and kept shares
.TP
.I /usr/share/vorlane/res/
the content pack
")
