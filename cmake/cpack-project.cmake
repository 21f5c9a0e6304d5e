# Read by cpack before it makes each package.  Every time stamp in the
# package (the .deb's ar members, tar entries and gzip headers, the zip's
# entries) is then the release's: CPack takes them from SOURCE_DATE_EPOCH,
# and so does the strip it runs.  A SOURCE_DATE_EPOCH already set wins.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_VELMORA_EPOCA}")
endif()
# A zip entry's time is written as a local time too: the same in every
# time zone when that zone is UTC.
set(ENV{TZ} UTC0)
