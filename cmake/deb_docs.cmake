# Run by CPack on the staged files before it makes the .deb: Debian keeps
# manual pages and changelogs gzipped (without a time stamp, so two builds of
# one version give the same bytes).
file(GLOB_RECURSE pages ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.6)
file(GLOB_RECURSE changelogs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/changelog)
foreach(page IN LISTS pages changelogs)
  execute_process(COMMAND gzip -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
