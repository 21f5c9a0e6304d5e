# The same sources make the same bytes, whatever folder they are built in and
# whenever: no path of the building machine goes into a binary, and every
# time stamp in a package is the release's (see packaging.cmake).

# The release date in the forms that carry it: the manual page's
# (VELMORA_RILASCIO itself), the Debian changelog's, and as seconds since
# 1970 at noon UTC, the time of every file in the packages.
if(NOT VELMORA_RILASCIO MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "VELMORA_RILASCIO must be a date as YYYY-MM-DD: ${VELMORA_RILASCIO}")
endif()
# "1" in front, less 100, reads "08" as 8.
set(velmora_anno ${CMAKE_MATCH_1})
set(velmora_gg ${CMAKE_MATCH_3})
math(EXPR velmora_mese "1${CMAKE_MATCH_2} - 100")
math(EXPR velmora_giorno "1${CMAKE_MATCH_3} - 100")
# Days since 1970-01-01 in the proleptic Gregorian calendar, counting years
# from March so that the leap day comes last.
set(a ${velmora_anno})
if(velmora_mese LESS_EQUAL 2)
  math(EXPR a "${a} - 1")
endif()
math(EXPR velmora_giorni "${a} / 400 * 146097 + (${a} % 400) * 365 + (${a} % 400) / 4
  - (${a} % 400) / 100 + (153 * ((${velmora_mese} + 9) % 12) + 2) / 5 + ${velmora_giorno} - 1
  - 719468")
math(EXPR VELMORA_EPOCA_RILASCIO "${velmora_giorni} * 86400 + 12 * 3600")
math(EXPR velmora_settimana "(${velmora_giorni} + 4) % 7")  # 1970-01-01 was a Thursday
set(velmora_nomi Sun Mon Tue Wed Thu Fri Sat)
list(GET velmora_nomi ${velmora_settimana} velmora_settimana)
set(velmora_nomi Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR velmora_mese "${velmora_mese} - 1")
list(GET velmora_nomi ${velmora_mese} velmora_mese)
set(VELMORA_DATA_CHANGELOG
    "${velmora_settimana}, ${velmora_gg} ${velmora_mese} ${velmora_anno} 12:00:00 +0000")
unset(a)

# Source and build folders as ".", in debug information, __FILE__ and the
# like: a RelWithDebInfo build names them, and its build ID hashes them.
# The build folder comes last, so that it wins where it lies inside the
# sources.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-ffile-prefix-map=/a=. VELMORA_HA_PREFIX_MAP)
if(VELMORA_HA_PREFIX_MAP)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()

# A PE header's time stamp is zero, not the time of the link, and so its
# checksum is fixed too.
if(MINGW)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
