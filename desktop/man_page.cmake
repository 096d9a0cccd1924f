# cmake -DHELP2MAN=... -DPROGRAM=... -DSECTION=... -DNAME=... -DINCLUDE=...
#       -DOUTPUT=... -P man_page.cmake
# Writes a program's manual page with help2man from its --help and
# --version. help2man makes the help text's "Exit status:" a subsection of
# OPTIONS; a manual page has EXIT STATUS as a section of its own, right
# after OPTIONS, so the heading is raised here. The names of commands,
# options, keys and variables must not be broken at a line's end, so the
# whole page is set without hyphenation and with a ragged right edge:
# groff 1.23 and later set each paragraph anew from the page's HY register
# and AD string of the man macros, which .TH clears; older ones keep the
# .nh and .ad l. All of it follows .TH. Nor does a line end after a
# hyphen (.cflags 0), where groff 1.24 would split --no-timing or
# game-over.
execute_process(
  COMMAND ${HELP2MAN} --no-info --section=${SECTION} --name=${NAME} --include=${INCLUDE}
          --output=${OUTPUT}.new ${PROGRAM}
  COMMAND_ERROR_IS_FATAL ANY)
file(READ ${OUTPUT}.new page)
string(FIND "${page}" ".SS \"Exit status:\"\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} --help has no \"Exit status:\" paragraph")
endif()
string(REPLACE ".SS \"Exit status:\"\n" ".SH \"EXIT STATUS\"\n" page "${page}")
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nr HY 0\n.ds AD l\n.nh\n.ad l\n.cflags 0 -\\\\(hy\n" page "${page}")
file(WRITE ${OUTPUT}.new "${page}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
