# Run by cpack once the files to package are in its staging folder.  The
# folders there are made under the umask of whoever runs cpack, and the
# package keeps their modes: each gets rwxr-xr-x, as Debian wants, so that a
# package made under umask 077 installs folders that everyone can read.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
