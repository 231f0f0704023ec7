# Manual pages in section 1, made at build time by help2man from each built
# program's --help, so that a page never tells other than the program does.
# The pages are compressed, as manual pages are installed. Each program's
# one-line summary (the page's NAME) stands here.
set(DT_MAN_SUMMARIES
  "par2ztt=convert a drive's parameter file into a device template"
  "par2zte=write a device configuration from a parameter file and its template"
  "par-info=show what a parameter file holds, or why it does not load"
  "devicecatalog=load, query and reset the device catalog; expand templates"
  "kld58-download=download boot image, loader and firmware into a KLD58 drive"
  "kld58-sim=simulate a KLD58 drive's boot code on a pseudo-terminal"
  "nodeaddr=find devices on Ethernet and change their IP settings"
  "nodeaddr-sim=simulate devices that answer the address tool"
  "KLD58_Downloader=dialog that downloads firmware into a KLD58 drive"
  "par2zttW=dialog front end of par2ztt")

find_program(HELP2MAN help2man REQUIRED)
set(DT_MAN_DIR "${CMAKE_BINARY_DIR}/man")
set(man_pages)
foreach(program IN LISTS DT_INSTALLED_PROGRAMS)
  set(summary)
  foreach(entry IN LISTS DT_MAN_SUMMARIES)
    if(entry MATCHES "^${program}=(.*)$")
      set(summary "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(NOT summary)
    message(FATAL_ERROR "ManPages.cmake: no summary for ${program}")
  endif()
  set(page "${DT_MAN_DIR}/${program}.1")
  # help2man takes the SYNOPSIS from a line that starts "Usage:"; some of our
  # programs write "usage:". It names the page after the file it runs, so
  # the program is run through a script of the same name.
  set(help "${DT_MAN_DIR}/help/${program}")
  file(GENERATE OUTPUT "${help}"
    CONTENT "#!/bin/bash\nset -o pipefail\n'$<TARGET_FILE:${program}>' \"$@\" | sed '1s/^usage:/Usage:/'\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
  # The dialog programs answer --help without a display; offscreen keeps Qt
  # from looking for one all the same.
  add_custom_command(OUTPUT "${page}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${DT_MAN_DIR}"
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            "${HELP2MAN}" --no-info --no-discard-stderr --section=1
            "--version-string=${PROJECT_VERSION}" "--name=${summary}"
            "--output=${page}" "${help}"
    COMMAND gzip -9nf "${page}"
    DEPENDS ${program} "${help}"
    COMMENT "Manual page ${program}.1"
    VERBATIM)
  list(APPEND man_pages "${page}.gz")
endforeach()
# A sanitizer build makes no pages by default: a leak report at exit would fail
# help2man, and nobody installs that build.
if(DT_SANITIZE OR DT_FUZZ)
  add_custom_target(man_pages DEPENDS ${man_pages})
else()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
endif()
install(FILES ${man_pages} DESTINATION "${DT_SHARE_DIR}/man/man1")
